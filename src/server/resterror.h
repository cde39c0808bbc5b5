#pragma once
// Why a request did not give its caller a body.
#include <QString>

namespace velmora::server {

struct RestError {
    enum class Kind {
        Transport,  // no HTTP answer: refused, dropped, timed out, TLS failure, answer too large
        Status,     // an HTTP answer other than 200 where only 200 counts
        Settings,   // an endpoint or key missing or unusable: nothing was sent
        Request,    // the request could not be built (a body JSON cannot represent, a bad id in a path)
        // A request sent at most once went out and no answer came back: the server may have carried it out.
        Unconfirmed,
        // The sign-in the request was made for ended or changed before its answer: the call ends for its
        // caller without an answer, and there is nothing to tell the user (the description is empty).
        Cancelled,
    };
    Kind kind = Kind::Transport;
    int code = 0;         // the HTTP status for Status; Qt's network error number for Transport and Unconfirmed
    QString description;  // one sentence, free of secrets; empty only when cancelled

    // "Invalid response status code 201 received."
    static RestError status(int httpStatus);
    // Unconfirmed, with the sentence that asks the user to look before trying again.
    static RestError unconfirmed(int networkError);
    static RestError cancelled() { return RestError{Kind::Cancelled, 0, QString()}; }
    bool isCancelled() const { return kind == Kind::Cancelled; }
};

}  // namespace velmora::server
