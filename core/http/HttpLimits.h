#pragma once

// Bounds on what one client may send or hold open.
namespace HttpLimits {
constexpr int MaxRequestLine = 8 * 1024;
constexpr int MaxHeaderBlock = 16 * 1024;
constexpr int MaxHeaderCount = 64;
constexpr int IdleTimeoutMs = 15000;
constexpr int HeadTimeoutMs = 5000;         // a request head that takes longer is answered 408
constexpr int MaxWaitingHeadsPerPeer = 64;  // connections of one sender (all of loopback is one) still sending their head (half the cap)
constexpr int MaxConnections = 128;
constexpr qint64 FileChunk = 64 * 1024;
}
