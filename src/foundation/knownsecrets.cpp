#include "foundation/knownsecrets.h"

#include "foundation/redact.h"

#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora::redact {

namespace {

// A run keeps a handful (a token or two, a password or two); the oldest go first beyond this.
constexpr std::size_t maximumKeptValues = 64;

struct Spelling {
    std::string text;  // UTF-8
    std::string mask;  // UTF-8
};

struct Kept {
    QString value;
    std::vector<Spelling> spellings;
};

struct Registry {
    std::mutex mutex;
    std::vector<Kept> kept;
    // What the maskers read: a copy made under the lock at every change, longest spelling first, so that a
    // value inside a longer one never leaves the rest of the longer one behind.
    std::shared_ptr<const std::vector<Spelling>> spellings = std::make_shared<const std::vector<Spelling>>();
};

// Never destroyed: log lines written while the program's statics are torn down still pass through it.
Registry& registry()
{
    static Registry* const instance = new Registry;
    return *instance;
}

std::vector<Spelling> spellingsOf(const QString& value)
{
    const std::string mask = secret(value).toStdString();
    const std::string plain = value.toStdString();
    std::vector<Spelling> out{{plain, mask}};
    const std::string inJson = nlohmann::json(plain).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::string jsonInner = inJson.substr(1, inJson.size() - 2);
    const std::string inUrl = QUrl::toPercentEncoding(value).toStdString();
    for (const std::string& other : {jsonInner, inUrl}) {
        if (other != plain && std::none_of(out.begin(), out.end(), [&](const Spelling& s) { return s.text == other; }))
            out.push_back({other, mask});
    }
    return out;
}

std::shared_ptr<const std::vector<Spelling>> snapshot()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.spellings;
}

}  // namespace

void rememberSecret(const QString& value)
{
    if (value.size() < minimumKnownSecretLength)
        return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::any_of(r.kept.begin(), r.kept.end(), [&](const Kept& kept) { return kept.value == value; }))
        return;
    if (r.kept.size() >= maximumKeptValues)
        r.kept.erase(r.kept.begin());
    r.kept.push_back({value, spellingsOf(value)});
    std::vector<Spelling> all;
    for (const Kept& kept : r.kept)
        all.insert(all.end(), kept.spellings.begin(), kept.spellings.end());
    std::stable_sort(all.begin(), all.end(),
                     [](const Spelling& a, const Spelling& b) { return a.text.size() > b.text.size(); });
    r.spellings = std::make_shared<const std::vector<Spelling>>(std::move(all));
}

std::string withoutKnownSecrets(std::string_view utf8)
{
    const auto spellings = snapshot();
    std::string out;
    std::size_t position = 0;
    // One pass from the left: at each step the earliest match (the longest one where several start there) is
    // replaced, and the search goes on after it, so no mask is searched again.
    for (;;) {
        std::size_t best = std::string_view::npos;
        const Spelling* found = nullptr;
        for (const Spelling& spelling : *spellings) {
            const std::size_t at = utf8.find(spelling.text, position);
            if (at < best) {
                best = at;
                found = &spelling;
            }
        }
        if (!found)
            break;
        out.append(utf8.substr(position, best - position));
        out.append(found->mask);
        position = best + found->text.size();
    }
    out.append(utf8.substr(position));
    return out;
}

QString withoutKnownSecrets(const QString& text)
{
    if (snapshot()->empty())
        return text;
    return QString::fromStdString(withoutKnownSecrets(std::string_view(text.toStdString())));
}

}  // namespace velmora::redact
