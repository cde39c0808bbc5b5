#pragma once
// What a one-line text field holds: one line without control characters, however its text came (pasted,
// dropped, given by an input method or set by the program). A line break between two parts of the text
// becomes a space (a carriage return and line feed as one), and one at either end goes; a tab becomes a
// space; any other control character goes, and so do the marks that embed, override or isolate a direction
// (U+202A-U+202E, U+2066-U+2069). Every other character, of any script, stays, and so does the
// length of the text otherwise. A field that hides what it holds (a password) keeps it as given, and a
// field with rules of its own (a spin box's, a mask) keeps those.
#include <QString>

namespace velmora::widgets {

// `text` on one line without control characters. `position`, a place in `text`, is moved to the same place
// in what is returned.
QString oneLineText(const QString& text, int* position = nullptr);

// Called once, before the first window is made: every one-line field holds one line from when it is first
// shown.
void installOneLineFields();

// What a multi-line plain-text field holds: its lines and tabs, without other control characters, however
// its text came. Each line break (a carriage return and line feed as one) becomes a line feed; a tab stays;
// any other control character goes, and so do the direction marks above; every other character stays.
QString multiLineText(const QString& text);

// What others wrote (a team's name, a member's name, a description) is shown by the rule of the field it
// was typed into, each line isolated (U+2068 FIRST STRONG ISOLATE .. U+2069 POP DIRECTIONAL ISOLATE): its
// own direction, whatever it holds, never turns the text around it.
QString isolated(const QString& line);
// `text` by the one-line rule, isolated.
QString shownLine(const QString& text);
// `text` by the multi-line rule, each line isolated.
QString shownLines(const QString& text);

// Called once, before the first window is made: every multi-line plain-text field holds the text above
// from when it is first shown.
void installMultiLineFields();

}  // namespace velmora::widgets
