#pragma once
#include <QString>

// Wraps page content in the portal's common HTML frame (charset, style sheet, optional header).
QString PortalPage(const QString &title, const QString &body, bool withHeader = true, const QString &bodyClass = QString());

// The site's icon (SVG): a play sign.
QByteArray PortalIcon();

// Escapes text for HTML content and double-quoted attributes.
QString Html(const QString &text);
