/*
 * Holds the query texts as compile-time constants, which teamoperations.h pairs with an operation
 * name, a root field and a cache key function. The fields here must stay in step with the
 * selection() tables in teamoperations.cpp. Each raw string opens right before "query", so no line
 * break precedes the text.
 */
#pragma once
// The five team documents as the server knows them, byte for byte (two-space indent, LF line ends, no LF
// at the end). Never reformat, minify or build them: the server compares them as they stand.
#include <string_view>

namespace velmora::teamdocuments {

// $userID is used twice: the outer filter picks the teams, the inner one cuts each team's members
// down to that user's entry.
inline constexpr std::string_view getTeams =
    R"graphql(query GetTeams($userID: ID!) {
  teams(where: {members: {user: $userID}}) {
    __typename
    id
    name
    privacy
    bio
    noOfMembers
    usersCanInvite
    goals {
      __typename
      timeframe
      target
    }
    members(where: {user: $userID}) {
      __typename
      id
      type
    }
  }
})graphql";

// Only $teamID is required. $orderByFieldName is passed on as the argument named sort.
inline constexpr std::string_view teamMembersByID =
    R"graphql(query TeamMembersByID($teamID: ID!, $limit: Int, $start: Int, $orderByFieldName: String) {
  team(id: $teamID) {
    __typename
    id
    members(limit: $limit, start: $start, sort: $orderByFieldName) {
      __typename
      id
      type
      weekPoints
      weekActiveTime
      weekProductivity
      isAdminPendingRequest
      isOwnerPendingRequest
      user {
        __typename
        id
        fullname
        profileimage {
          __typename
          url
        }
      }
    }
  }
})graphql";

// Same root field as getTeams, but filtered on user_nin instead of user.
inline constexpr std::string_view getAllOtherTeamsToJoin =
    R"graphql(query GetAllOtherTeamsToJoin($userID: ID!) {
  teams(where: {members: {user_nin: $userID}}) {
    __typename
    id
    name
    privacy
    bio
    noOfMembers
    invited
    usersCanInvite
  }
})graphql";

// Here the user is the receiver, matched by requestedTo; the sender's details are selected.
inline constexpr std::string_view getPendingRequestTo =
    R"graphql(query GetPendingRequestTo($userID: ID!, $teamID: ID!, $type: String!) {
  memberreqs(where: {team: $teamID, type: $type, requestedTo: $userID}) {
    __typename
    id
    requestedBy {
      __typename
      id
      fullname
      profileimage {
        __typename
        url
      }
    }
    team {
      __typename
      id
    }
  }
})graphql";

// Here the user is the sender, so requestedBy is a filter and not a selected field.
inline constexpr std::string_view getAlreadyRequestedTeams =
    R"graphql(query GetAlreadyRequestedTeams($userID: ID!) {
  memberreqs(where: {requestedBy: $userID}) {
    __typename
    id
    team {
      __typename
      id
    }
  }
})graphql";

}  // namespace velmora::teamdocuments
