#pragma once
#include "core/http/HttpMessage.h"

// Outcome of reading a request head: either a request or the error status to answer with.
struct ParsedHead
{
    enum State { Incomplete, Complete, Rejected } state = Incomplete;
    int errorStatus = 0;            // for Rejected: 400, 405, 413, 414, 431, 505
    HttpRequest request;
};

// Reads the request line and headers from what a client has sent so far,
// enforcing the size limits and accepting only GET and HEAD without a body.
ParsedHead ParseRequestHead(const QByteArray &received);
