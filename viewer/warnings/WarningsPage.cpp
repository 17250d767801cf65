#include "viewer/warnings/WarningsPage.h"

#include "viewer/warnings/LevelColours.h"
#include "viewer/warnings/WarningTexts.h"

namespace {

using core::warnings::Moment;
using core::warnings::Warning;
using Standing = WarningsForPlace::Standing;

const QString kTitle = QStringLiteral("Výstrahy");
const QString kSourceAddress = QStringLiteral("https://vystrahy-cr.chmi.cz/");

QString escaped(const std::string &text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

QString styleHtml(const GraphColours &colours)
{
    return QStringLiteral("<style>.warning{border-left:6px solid;padding:2px 0 2px 8px;margin:8px 0}"
                          ".warning h2{margin:0 0 2px}.level{padding:0 5px;border-radius:3px}"
                          ".problem{font-weight:bold}.place,.source,.period{opacity:.85}a{color:%1}</style>")
        .arg(colours.minimum.name());
}

QString levelHtml(const Warning &warning)
{
    return QStringLiteral(" <span class=\"level\" style=\"background:%1;color:%2\">%3</span>")
        .arg(levelColour(warning.level).name(), textOnLevel(warning.level).name(), levelWord(warning.level));
}

// An outlook is no warning: it gets no level and no colour of one.
QString warningHtml(const Warning &warning, Moment now, const QColor &outlookColour = {})
{
    const bool outlook = outlookColour.isValid();
    QString html = QStringLiteral("<div class=\"warning\" style=\"border-color:%1\"><h2>%2%3</h2>")
                       .arg((outlook ? outlookColour : levelColour(warning.level)).name(), escaped(warning.event),
                            outlook ? QString() : levelHtml(warning));
    html += QStringLiteral("<p class=\"period\">%1 %2</p>")
                .arg(warning.upcoming ? QStringLiteral("Očekává se") : QStringLiteral("Platí"),
                     wholePeriodText(warning, now));
    if (!warning.description.empty())
        html += QStringLiteral("<p class=\"description\">%1</p>").arg(escaped(warning.description));
    if (!warning.instruction.empty())
        html += QStringLiteral("<p class=\"instruction\"><b>Doporučení:</b> %1</p>").arg(escaped(warning.instruction));
    return html + QStringLiteral("</div>");
}

QString stateHtml(const WarningsForPlace &state, Moment now)
{
    if (state.verified)
        return QStringLiteral("<p class=\"state\">Ověřeno, stav z %1.</p>").arg(momentText(*state.readAt, now));
    QString html = QStringLiteral("<p class=\"state problem\">%1</p>").arg(unverifiedText(state.readAt, now));
    if (!state.problem.isEmpty())
        html += QStringLiteral("<p class=\"state\">%1</p>").arg(state.problem.toHtmlEscaped());
    if (state.readAt)
        html += QStringLiteral("<p class=\"state\">Níže je poslední platný stav, z %1; mohl se od té doby změnit.</p>")
                    .arg(momentText(*state.readAt, now));
    return html;
}

QString warningsHtml(const WarningsForPlace &state, const GraphColours &colours, Moment now)
{
    const QString orp = state.orp.name.empty() ? QString() : QStringLiteral("ORP ") + escaped(state.orp.name);
    QString html = QStringLiteral("<p class=\"place\">%1 (%2)</p>").arg(orp, placeDescription(*state.place));
    html += stateHtml(state, now);
    if (!state.readAt)
        return html;
    if (state.warnings.warnings.empty())
        html += state.verified
            ? QStringLiteral("<p class=\"none\">Pro %1 nyní neplatí žádná výstraha.</p>").arg(orp)
            : QStringLiteral("<p class=\"none\">V posledním platném stavu pro %1 nebyla žádná výstraha.</p>").arg(orp);
    for (const Warning &warning : state.warnings.warnings)
        html += warningHtml(warning, now);
    if (!state.warnings.outlooks.empty()) {
        html += QStringLiteral(
            "<h2>Výhled</h2><p>Předběžná upozornění na jevy, které mohou přijít; nejsou to výstrahy.</p>");
        for (const Warning &outlook : state.warnings.outlooks)
            html += warningHtml(outlook, now, colours.grid);
    }
    return html;
}

QString withoutWarningsHtml(const QString &station, const WarningsForPlace &state)
{
    switch (state.standing) {
    case Standing::PlaceUnknown:
        if (station.isEmpty())
            return QStringLiteral("<p class=\"problem\">Není vybrána žádná stanice. Vyberte ji v seznamu stanic.</p>");
        return QStringLiteral(
                   "<p class=\"problem\">Poloha stanice %1 není známa: výstrahy pro ni nelze určit.</p><p>%2</p>"
                   "<p>Výstrahy se ukážou pro stanici, jejíž poloha je známa: udávají ji parametry "
                   "(poloha:49.3387,17.9962, letiště metar:LKPR, stanice ČHMÚ chmu:…), nebo u kterékoli stanice "
                   "klíč nP= v seznamu stanic Data/tpl.ini, například 3P=49.3387,17.9962 u třetí stanice. "
                   "Stanice přidané tlačítkem „Přidat stanici…“ v Nastavení (F8) ho mají.</p>")
            .arg(station.toHtmlEscaped(), state.whyNot.toHtmlEscaped());
    case Standing::NoBoundaries:
        return QStringLiteral("<p class=\"problem\">Výstrahy nelze určit: %1</p>").arg(state.whyNot.toHtmlEscaped());
    case Standing::OutsideOrps:
        return QStringLiteral("<p class=\"problem\">Stanice %1 leží mimo Česko (%2): výstrahy ČHMÚ pro ni "
                              "nejsou.</p>")
            .arg(station.toHtmlEscaped(), placeDescription(*state.place));
    case Standing::Pending:
        return QStringLiteral("<p>Načítám výstrahy…</p>");
    case Standing::Known:
        break;
    }
    return {};
}

QString sourceHtml()
{
    return QStringLiteral("<p class=\"source\">Zdroj: <a href=\"%1\">ČHMÚ, CC BY 4.0</a> – %1</p>").arg(kSourceAddress);
}

} // namespace

QByteArray warningsPage(const QString &station, const WarningsForPlace &state, const GraphColours &colours, Moment now)
{
    const QString title = station.isEmpty() ? kTitle : kTitle + QStringLiteral(" – ") + station;
    QString body = styleHtml(colours) + QStringLiteral("<h1>%1</h1>").arg(title.toHtmlEscaped());
    body += state.standing == Standing::Known ? warningsHtml(state, colours, now) : withoutWarningsHtml(station, state);
    return graphStylePage(title, body + sourceHtml(), colours);
}
