// The control's texts, colours and font in Qt's types. The control keeps texts as UTF-8 and
// colours as RGB values with red in the low byte (colors.h); these helpers convert on the way in
// and out and then call the member of the same name, with its rules and its errors.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

#include "folivex/export.h"
#include "folivex/preview_print.h"

namespace folivex::qt {

// --- texts ---------------------------------------------------------------------------------
FOLIVEX_EXPORT void PreviewText(PreviewPrint& control, const QString& text, bool nl);
FOLIVEX_EXPORT float PreviewTextWidth(PreviewPrint& control, const QString& text);
FOLIVEX_EXPORT float PreviewTextHeight(PreviewPrint& control, const QString& text);
FOLIVEX_EXPORT void setFontName(PreviewPrint& control, const QString& name);
FOLIVEX_EXPORT QString fontName(const PreviewPrint& control);
FOLIVEX_EXPORT QString errorSource(const PreviewPrint& control);
FOLIVEX_EXPORT QString errorDescription(const PreviewPrint& control);

// --- colours -------------------------------------------------------------------------------
// A colour given here is recorded as its RGB value; the getters give the colour of the value
// (a system colour value as the palette's colour, see colorFromValue).
FOLIVEX_EXPORT void setForeColor(PreviewPrint& control, const QColor& color);
FOLIVEX_EXPORT QColor foreColor(const PreviewPrint& control);
FOLIVEX_EXPORT void setFillColor(PreviewPrint& control, const QColor& color);
FOLIVEX_EXPORT QColor fillColor(const PreviewPrint& control);
FOLIVEX_EXPORT void setBackColor(PreviewPrint& control, const QColor& color);
FOLIVEX_EXPORT QColor backColor(const PreviewPrint& control);
// PreviewLine in a colour; BF "B" an outlined box, "BF" a filled one.
FOLIVEX_EXPORT void PreviewLine(PreviewPrint& control, float X1, float Y1, float X2, float Y2,
                                const QColor& color, const QString& BF = {});

// --- font ----------------------------------------------------------------------------------
// The six font members from a QFont (family, point size, bold, italic, underline,
// strikethrough), each through its own setter; and a QFont of the six members.
FOLIVEX_EXPORT void setFont(PreviewPrint& control, const QFont& font);
FOLIVEX_EXPORT QFont font(const PreviewPrint& control);

}  // namespace folivex::qt
