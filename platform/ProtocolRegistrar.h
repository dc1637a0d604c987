#pragma once

// Makes this program the desktop's handler of "zorb://" links.
class ProtocolRegistrar
{
public:
    virtual ~ProtocolRegistrar() = default;
    // Registers the handler; failures are not reported.
    virtual void registerUrlProtocol() = 0;
};
