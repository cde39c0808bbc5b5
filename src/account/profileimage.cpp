#include "account/profileimage.h"

#include "account/private/strictjson.h"

namespace velmora {

Thumbnail Thumbnail::readFields(const strictjson::ObjectReader& r)
{
    Thumbnail t;
    t.hash = r.string("hash");
    t.ext = r.string("ext");
    t.mime = r.string("mime");
    t.width = r.integer("width");
    t.height = r.integer("height");
    t.size = r.number("size");
    t.path = r.optionalString("path");
    t.url = r.string("url");
    return t;
}

void Thumbnail::writeFields(strictjson::ObjectWriter& w) const
{
    w.string("hash", hash);
    w.string("ext", ext);
    w.string("mime", mime);
    w.integer("width", width);
    w.integer("height", height);
    w.number("size", size);
    w.optionalString("path", path);
    w.string("url", url);
}

Formats Formats::readFields(const strictjson::ObjectReader& r)
{
    return Formats{r.optionalRecord<Thumbnail>("thumbnail")};
}

void Formats::writeFields(strictjson::ObjectWriter& w) const { w.optionalRecord("thumbnail", thumbnail); }

Profileimage Profileimage::readFields(const strictjson::ObjectReader& r)
{
    Profileimage p;
    p.id = r.string("_id");
    p.name = r.string("name");
    p.alternativeText = r.optionalString("alternativeText");
    p.caption = r.optionalString("caption");
    p.hash = r.string("hash");
    p.ext = r.string("ext");
    p.mime = r.string("mime");
    p.size = r.number("size");
    p.width = r.integer("width");
    p.height = r.integer("height");
    p.url = r.string("url");
    p.formats = r.optionalRecord<Formats>("formats");
    p.provider = r.string("provider");
    p.related = r.strings("related");
    p.createdAt = r.string("createdAt");
    p.updatedAt = r.string("updatedAt");
    p.v = r.integer("__v");
    p.profileimageID = r.string("id");
    return p;
}

void Profileimage::writeFields(strictjson::ObjectWriter& w) const
{
    w.string("_id", id);
    w.string("name", name);
    w.optionalString("alternativeText", alternativeText);
    w.optionalString("caption", caption);
    w.string("hash", hash);
    w.string("ext", ext);
    w.string("mime", mime);
    w.number("size", size);
    w.integer("width", width);
    w.integer("height", height);
    w.string("url", url);
    w.optionalRecord("formats", formats);
    w.string("provider", provider);
    w.strings("related", related);
    w.string("createdAt", createdAt);
    w.string("updatedAt", updatedAt);
    w.integer("__v", v);
    w.string("id", profileimageID);
}

}  // namespace velmora
