#pragma once

class WebViewFactory;
class PlayerEngine;
class Dialogs;
class UrlFetcher;
class Desktop;
class ProtocolRegistrar;
class ProcessControl;
class Tray;
class PowerControl;
class InstanceLink;
class TerminalLink;
class MediaControls;
class IdleInhibitor;

// Every contact of the client with the outside world. The program fills it with the
// real backends; tests fill it with the doubles of platform/doubles.
struct Platform {
    WebViewFactory *webViews = nullptr;
    PlayerEngine *player = nullptr;
    Dialogs *dialogs = nullptr;
    UrlFetcher *fetcher = nullptr;
    Desktop *desktop = nullptr;
    ProtocolRegistrar *protocol = nullptr;
    ProcessControl *processes = nullptr;
    Tray *tray = nullptr;
    PowerControl *power = nullptr;
    InstanceLink *instance = nullptr;
    TerminalLink *terminal = nullptr;
    MediaControls *mediaControls = nullptr;
    IdleInhibitor *idle = nullptr;
};
