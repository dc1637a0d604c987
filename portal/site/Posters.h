#pragma once
#include "site/Catalogue.h"

#include <QString>

// Draws a title's poster as inline SVG: a colour scheme derived from the id,
// a large first character, the title and its genre.
QString PosterSvg(const Title &title);
