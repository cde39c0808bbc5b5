#pragma once

namespace velmora::server {

// Who a request is for; every caller says it. A change the user asked for (a purchase, a team's change, the
// profile's edits) that the server refused with the token of a sign-in that then ended, or that was not sent
// as that token was refused, is said not to be done when the sign-in screen tells that the sign-in ended. What
// the program sends on its own (reads, its own updates and registrations) says nothing of the kind: where it
// matters, its owner sends it again for the next sign-in.
enum class Origin { userAction, background };

}  // namespace velmora::server
