'use strict';
// Answers the double gives to bad requests, in the product server's error shapes.

const reasons = { 400: 'Bad Request', 401: 'Unauthorized', 403: 'Forbidden', 404: 'Not Found', 413: 'Payload Too Large',
  500: 'Internal Server Error' };

function errorJson(status, message) {
  return { statusCode: status, error: reasons[status] || 'Error', message };
}

// The validation-error shape: the message group repeated under `message` and `data`.
function errorWithData(id, message, status = 400) {
  const groups = () => [{ messages: [{ id, message }] }];
  return { statusCode: status, error: reasons[status] || 'Error', message: groups(), data: groups() };
}

// A control request the double cannot apply: answered 400 naming the field, nothing applied.
class ControlError extends Error {
  constructor(field, message) {
    super(message || `Invalid field: ${field}`);
    this.field = field;
  }
}

module.exports = { errorJson, errorWithData, ControlError };
