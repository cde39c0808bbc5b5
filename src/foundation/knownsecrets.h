#pragma once
// The secrets this run holds by value: the access token, the device token, every password the user typed.
// A server may echo them in prose ("Rejected: token … password …") that no key or header gives away, so
// the redactor and the log mask these values wherever they stand. Safe from any thread.
#include <QString>

#include <string>
#include <string_view>

namespace velmora::redact {

// Values shorter than this are not kept: they would mask ordinary words all over the log.
inline constexpr qsizetype minimumKnownSecretLength = 4;

// Keeps `value` for the rest of the run (an empty or too short one is ignored). Its spellings inside JSON
// text and inside a URL are masked too.
void rememberSecret(const QString& value);

// `text` with every kept value replaced by secret(value).
QString withoutKnownSecrets(const QString& text);
// The same for UTF-8 text.
std::string withoutKnownSecrets(std::string_view utf8);

}  // namespace velmora::redact
