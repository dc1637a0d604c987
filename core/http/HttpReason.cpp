/*
 * Maps a fixed set of status codes to their reason phrases; any code outside the set gets
 * "Unknown".
 */
#include "core/http/HttpMessage.h"

QByteArray HttpReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    // A code missing from the list still yields a phrase, never an empty one.
    default: return "Unknown";
    }
}
