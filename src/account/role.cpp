#include "account/role.h"

#include "account/private/strictjson.h"

namespace velmora {

Role Role::readFields(const strictjson::ObjectReader& r)
{
    Role role;
    role.id = r.string("_id");
    role.name = r.string("name");
    role.roleDescription = r.string("description");
    role.type = r.string("type");
    role.createdAt = r.string("createdAt");
    role.updatedAt = r.string("updatedAt");
    role.v = r.integer("__v");
    role.roleID = r.string("id");
    return role;
}

void Role::writeFields(strictjson::ObjectWriter& w) const
{
    w.string("_id", id);
    w.string("name", name);
    w.string("description", roleDescription);
    w.string("type", type);
    w.string("createdAt", createdAt);
    w.string("updatedAt", updatedAt);
    w.integer("__v", v);
    w.string("id", roleID);
}

}  // namespace velmora
