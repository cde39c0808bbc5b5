/*
 * Cuts a function signature down to the bare name by searching back from its end; without a
 * parameter list the remaining text is returned as it is.
 */
#include "foundation/private/functionname.h"

namespace velmora::logging {

std::string functionName(std::string_view pretty)
{
    if (const auto lambda = pretty.find("::<lambda"); lambda != std::string_view::npos)
        pretty = pretty.substr(0, lambda);
    // This tail lists template arguments and may hold parentheses that would mislead the search
    // below.
    if (const auto with = pretty.find(" [with "); with != std::string_view::npos)
        pretty = pretty.substr(0, with);
    const auto close = pretty.rfind(')');
    if (close == std::string_view::npos)
        return std::string(pretty);

    std::size_t open = close;
    // Finds the partner of the last ')': in "void f(void (*)(int))" the inner pairs cancel out and
    // the '(' after f is left. Without a partner `open` wraps to npos.
    for (int depth = 0; open-- > 0;) {
        if (pretty[open] == ')') {
            ++depth;
        } else if (pretty[open] == '(') {
            if (depth == 0)
                break;
            --depth;
        }
    }
    if (open == std::string_view::npos)
        return std::string(pretty);

    std::size_t start = open;
    // Spaces and colons inside template brackets do not end the name: "a::f<b::c>(int)" gives
    // "f<b::c>()".
    for (int angle = 0; start > 0; --start) {
        const char c = pretty[start - 1];
        if (c == '>')
            ++angle;
        else if (c == '<')
            --angle;
        else if (angle == 0 && (c == ' ' || c == ':' || c == '*' || c == '&'))
            break;
    }
    return std::string(pretty.substr(start, open - start)) + "()";
}

}  // namespace velmora::logging
