#pragma once

// Bounds on what one client may send or hold open.
namespace HttpLimits {
constexpr int MaxRequestLine = 8 * 1024;
constexpr int MaxHeaderBlock = 16 * 1024;
constexpr int MaxHeaderCount = 64;
constexpr int IdleTimeoutMs = 15000;
constexpr int MaxConnections = 128;
constexpr qint64 FileChunk = 64 * 1024;
}
