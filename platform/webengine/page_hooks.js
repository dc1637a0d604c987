// Runs in every page and frame of a web view, in a world of its own, before the page's
// scripts. Private links ("razeri://…", "ozlavod://…", "open://…", "delk://…") are stopped
// here and their text goes to the view as the page wrote it; the engine's own URL parsing
// would change it. Context menus are reported with the href under the pointer.
// Only the top frame has the channel to the view: sub-frames relay to it.
(function () {
    'use strict';
    var relayTag = 'zorbidud-hooks-relay';
    var hasChannel = typeof qt !== 'undefined' && !!qt.webChannelTransport;
    if (!hasChannel && window === window.top)
        return; // no channel at all: the view's navigation filter still stops private links

    var bridge = null;
    var waiting = [];
    function deliver(method, args) {
        if (!hasChannel) {
            window.top.postMessage({tag: relayTag, method: method, args: args}, '*');
        } else if (bridge) {
            bridge[method].apply(bridge, args);
        } else {
            waiting.push([method, args]);
        }
    }
    if (hasChannel) {
        new QWebChannel(qt.webChannelTransport, function (channel) {
            bridge = channel.objects.zorbidudBridge;
            waiting.forEach(function (call) { deliver(call[0], call[1]); });
            waiting = [];
        });
        window.addEventListener('message', function (event) {
            var data = event.data;
            if (data && data.tag === relayTag && (data.method === 'privateLinkClicked' || data.method === 'contextMenu'))
                deliver(data.method, data.args);
        });
    }

    var privateLink = /^\s*(open|delk):\/\/|(ozlavod|razeri):\/\//i;
    function linkUnder(event) {
        var target = event.target;
        var link = target instanceof Element ? target.closest('a[href], area[href]') : null;
        return link ? link.getAttribute('href') : '';
    }

    // A click on a private link: its attribute text, exactly as written.
    window.addEventListener('click', function (event) {
        var href = linkUnder(event);
        if (!privateLink.test(href))
            return;
        event.preventDefault();
        deliver('privateLinkClicked', [href]);
    }, true);

    // Any other way the page goes to a private link (a script setting location, a form):
    // the address as the browser's URL parser kept it, which keeps what matters.
    if (window.navigation) {
        window.navigation.addEventListener('navigate', function (event) {
            var url = event.destination.url;
            if (!privateLink.test(url) || !event.cancelable)
                return;
            event.preventDefault();
            deliver('privateLinkClicked', [url]);
        });
    }

    window.addEventListener('contextmenu', function (event) {
        var href = linkUnder(event);
        event.preventDefault();
        deliver('contextMenu', [href, Math.round(event.screenX), Math.round(event.screenY)]);
    }, true);
})();
