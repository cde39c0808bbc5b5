// Keeps the doubles library non-empty while it has no other source.
