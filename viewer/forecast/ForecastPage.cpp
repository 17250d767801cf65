#include "viewer/forecast/ForecastPage.h"

#include "core/weather/Attribution.h"
#include "core/weather/RecordBuilder.h"
#include "core/weather/Wording.h"
#include "core/Limits.h"
#include "platform/web/ProgramPages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>

namespace {

namespace wording = core::weather::wording;

const QString kTitle = QStringLiteral("Předpověď na 3 dny");
constexpr int kDays = 3;
// From this speed on the wind's word stays the same ("velmi silný").
constexpr int kStrongestWordFrom = 18;

QString colourText(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The server as a user may recognise it, without a user name or password.
QString serverOf(const QString &address)
{
    return QUrl(address).adjusted(QUrl::RemoveUserInfo).authority();
}

// The words the record uses, for the script: the sky by WMO code, the wind's
// strength by whole metres per second, and where it comes from by whole
// degrees of bearing.
QJsonObject wordingTables()
{
    QJsonObject skies;
    for (int code = 0; code < 100; ++code) {
        if (const auto sky = wording::skyForWeatherCode(code))
            skies.insert(QString::number(code), fromUtf8(*sky));
    }
    QJsonArray strengths;
    for (int speed = 0; speed <= kStrongestWordFrom; ++speed)
        strengths.append(QString::fromStdString(wording::windPhrase(speed, std::nullopt)));
    QJsonArray from;
    for (int bearing = 0; bearing < 360; ++bearing)
        from.append(QString::fromStdString(wording::windFrom(core::weather::recordAngle(bearing))));
    QJsonArray dayNames;
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    for (const int day : {7, 1, 2, 3, 4, 5, 6}) // as the script counts them: Sunday first
        dayNames.append(czech.dayName(day, QLocale::ShortFormat));
    return {{QStringLiteral("skies"), skies},
            {QStringLiteral("strengths"), strengths},
            {QStringLiteral("windFrom"), from},
            {QStringLiteral("dayNames"), dayNames}};
}

QJsonObject scriptData(const QString &address, const GraphColours &colours)
{
    const QString server = serverOf(address);
    QJsonObject data = wordingTables();
    data.insert(QStringLiteral("address"), address);
    data.insert(QStringLiteral("days"), kDays);
    data.insert(QStringLiteral("waitMs"), core::limits::kForecastPageWaitMs);
    // What the answer's units are worth in metres per second.
    data.insert(QStringLiteral("speedFactors"),
                QJsonObject{{QStringLiteral("m/s"), 1.0},
                            {QStringLiteral("km/h"), 1 / 3.6},
                            {QStringLiteral("mp/h"), 0.44704},
                            {QStringLiteral("kn"), 1852.0 / 3600}});
    data.insert(QStringLiteral("colours"),
                QJsonObject{{QStringLiteral("grid"), colourText(colours.grid)},
                            {QStringLiteral("highest"), colourText(colours.temperature)},
                            {QStringLiteral("lowest"), colourText(colours.minimum)}});
    data.insert(QStringLiteral("texts"),
                QJsonObject{
                    {QStringLiteral("unreachable"),
                     QStringLiteral("Předpověď nelze načíst: služba předpovědi %1 není dosažitelná. "
                                    "Zkontrolujte připojení k internetu.")
                         .arg(server)},
                    {QStringLiteral("timedOut"),
                     QStringLiteral("Předpověď nelze načíst: služba předpovědi %1 neodpověděla do %2 s.")
                         .arg(server)
                         .arg(core::limits::kForecastPageWaitMs / 1000)},
                    {QStringLiteral("refused"), QStringLiteral("Služba předpovědi %1 dotaz odmítla").arg(server)},
                    {QStringLiteral("unreadable"),
                     QStringLiteral("Odpověď služby předpovědi %1 nelze přečíst: nejsou v ní předpovědi po dnech.")
                         .arg(server)},
                    {QStringLiteral("highest"), QStringLiteral("nejvyšší")},
                    {QStringLiteral("lowest"), QStringLiteral("nejnižší")},
                    {QStringLiteral("upTo"), QStringLiteral("až")},
                    {QStringLiteral("chart"), QStringLiteral("Nejvyšší a nejnižší teplota po dnech (°C)")},
                });
    return data;
}

// The data as a script literal: nothing in it can end the script element.
QString scriptLiteral(const QJsonObject &data)
{
    return QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))
        .replace(QStringLiteral("</"), QStringLiteral("<\\/"));
}

// Fetches the forecast, reads up to three days and draws them; says in
// Czech what went wrong instead. Rounds as the record does: half away from
// zero, never "-0".
const char kScript[] = R"JS(
"use strict";
const status = document.getElementById("status");
const shown = document.getElementById("forecast");

function say(text) {
  status.textContent = text;
  status.className = "problem";
}

function whole(value) {
  return Math.sign(value) * Math.round(Math.abs(value)) || 0;
}

// Czech typography: the minus sign, not a hyphen.
function signed(value) {
  return String(whole(value)).replace("-", "\u2212");
}

function escaped(text) {
  return String(text).replace(/[&<>"]/g, c => ({"&": "&amp;", "<": "&lt;", ">": "&gt;", "\"": "&quot;"})[c]);
}

function finite(value) {
  return typeof value === "number" && isFinite(value) ? value : null;
}

function celsius(value, unit) {
  value = finite(value);
  if (value === null) return null;
  if (unit === "°C") return value;
  if (unit === "°F") return (value - 32) * 5 / 9;
  return null;
}

function metresPerSecond(value, unit) {
  value = finite(value);
  const factor = data.speedFactors[unit];
  return value === null || factor === undefined ? null : value * factor;
}

function readDays(answer) {
  const daily = answer && answer.daily;
  const units = (answer && answer.daily_units) || {};
  if (!daily || !Array.isArray(daily.time)) return [];
  const at = (name, i) => Array.isArray(daily[name]) ? daily[name][i] : null;
  const days = [];
  for (let i = 0; i < daily.time.length && days.length < data.days; ++i) {
    const date = /^(\d{4})-(\d{2})-(\d{2})$/.exec(daily.time[i]);
    if (!date) continue;
    const code = finite(at("weather_code", i));
    const bearing = finite(at("wind_direction_10m_dominant", i));
    days.push({
      date: new Date(Date.UTC(+date[1], +date[2] - 1, +date[3])),
      sky: code === null ? null : (data.skies[code] || null),
      lowest: celsius(at("temperature_2m_min", i), units.temperature_2m_min),
      highest: celsius(at("temperature_2m_max", i), units.temperature_2m_max),
      wind: metresPerSecond(at("wind_speed_10m_max", i), units.wind_speed_10m_max),
      bearing: bearing === null || bearing < 0 || bearing > 360 ? null : bearing,
    });
  }
  return days;
}

function dayName(day) {
  const d = day.date;
  return data.dayNames[d.getUTCDay()] + " " + d.getUTCDate() + ". " + (d.getUTCMonth() + 1) + ".";
}

function windWords(day) {
  if (day.wind === null) return null;
  const speed = Math.max(0, whole(day.wind));
  if (speed === 0) return data.strengths[0];
  let words = data.strengths[Math.min(speed, data.strengths.length - 1)];
  if (day.bearing !== null) words += " " + data.windFrom[whole(day.bearing) % 360];
  return words + " (" + data.texts.upTo + " " + speed + " m/s)";
}

// A step of 1, 2 or 5 times a power of ten that gives about four intervals.
function tickStep(range) {
  const rough = Math.max(range / 4, 1e-9);
  const power = Math.pow(10, Math.floor(Math.log10(rough)));
  return [1, 2, 5, 10].map(f => f * power).find(step => step >= rough);
}

function chart(days) {
  // Room above the highest values and below the lowest for their labels, and
  // under that for the days.
  const width = 440, height = 170, left = 34, right = 8, top = 24, bottom = 44;
  const values = days.flatMap(d => [d.lowest, d.highest]).filter(v => v !== null);
  if (!values.length) return "";
  let low = Math.min(...values), high = Math.max(...values);
  if (high - low < 2) { low -= 1; high += 1; }
  const step = Math.max(1, tickStep(high - low));
  low = Math.floor(low / step) * step;
  high = Math.ceil(high / step) * step;
  const y = v => (top + (height - top - bottom) * (high - v) / (high - low)).toFixed(1);
  const x = i => (left + (width - left - right) * (i + 0.5) / days.length).toFixed(1);
  let svg = `<svg viewBox="0 0 ${width} ${height}" role="img" aria-label="${escaped(data.texts.chart)}">`;
  for (let v = low; v <= high + step / 2; v += step) {
    svg += `<line x1="${left}" y1="${y(v)}" x2="${width - right}" y2="${y(v)}" stroke="${data.colours.grid}"/>`;
    svg += `<text x="${left - 6}" y="${(+y(v) + 4).toFixed(1)}" text-anchor="end">${signed(v)}</text>`;
  }
  days.forEach((day, i) => {
    svg += `<text class="day" x="${x(i)}" y="${height - 6}" text-anchor="middle">${escaped(dayName(day))}</text>`;
  });
  for (const [key, shift] of [["highest", -9], ["lowest", 17]]) {
    const colour = data.colours[key];
    const points = days.map((day, i) => day[key] === null ? null : [x(i), y(day[key]), signed(day[key])])
                       .filter(p => p !== null);
    if (points.length > 1)
      svg += `<polyline class="${key}" fill="none" stroke="${colour}" stroke-width="3" stroke-linejoin="round"` +
             ` points="${points.map(p => p[0] + "," + p[1]).join(" ")}"/>`;
    for (const [px, py, value] of points) {
      svg += `<circle class="${key}" cx="${px}" cy="${py}" r="5" fill="${colour}"/>`;
      svg += `<text x="${px}" y="${(+py + shift).toFixed(1)}" text-anchor="middle">${value}°</text>`;
    }
  }
  return svg + "</svg>";
}

function dayHtml(day) {
  const temperature = (key) => day[key] === null ? "" :
    `<span style="color:${data.colours[key]}">${data.texts[key]} <b>${signed(day[key])} °C</b></span>`;
  const temperatures = [temperature("highest"), temperature("lowest")].filter(t => t).join(", ");
  const wind = windWords(day);
  return `<div class="day"><h2>${escaped(dayName(day))}</h2>` +
         (day.sky ? `<p class="sky">${escaped(day.sky)}</p>` : "") +
         (temperatures ? `<p class="temperatures">${temperatures}</p>` : "") +
         (wind ? `<p class="wind">${escaped(wind)}</p>` : "") + "</div>";
}

async function load() {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), data.waitMs);
  let answer;
  let body = null;
  try {
    answer = await fetch(data.address, {signal: abort.signal, cache: "no-store"});
    const text = await answer.text();
    try { body = JSON.parse(text); } catch (e) { body = null; }
  } catch (e) {
    say(abort.signal.aborted ? data.texts.timedOut : data.texts.unreachable);
    return;
  } finally {
    clearTimeout(timer);
  }
  if (!answer.ok || (body && body.error)) {
    const reason = body && typeof body.reason === "string" ? ": „" + body.reason + "“" : "";
    say(data.texts.refused + (answer.ok ? "" : " (stav HTTP " + answer.status + ")") + reason + ".");
    return;
  }
  const days = readDays(body);
  if (!days.length) {
    say(data.texts.unreadable);
    return;
  }
  status.hidden = true;
  shown.innerHTML = chart(days) + `<div class="days">${days.map(dayHtml).join("")}</div>`;
  document.body.className = "shown";
}

load();
)JS";

QString attributionHtml()
{
    const auto source = core::weather::attributionFor(core::weather::BodyKind::ForecastJson, {});
    const QString address = QString::fromStdString(source.linkAddress).toHtmlEscaped();
    return QStringLiteral("<p class=\"source\"><a href=\"%1\">%2</a> – %1</p>")
        .arg(address, QString::fromStdString(source.linkText).toHtmlEscaped());
}

QString styleHtml(const GraphColours &colours)
{
    return QStringLiteral("<style>.days{display:flex;flex-wrap:wrap;gap:4px 16px}.day{flex:1 1 120px}"
                          ".day h2{margin:8px 0 2px}.problem{font-weight:bold}.place,.source{opacity:.85}"
                          "a{color:%1}</style>")
        .arg(colourText(colours.minimum));
}

QString titleFor(const QString &station)
{
    return station.isEmpty() ? kTitle : kTitle + QStringLiteral(" – ") + station;
}

QString withoutPlace(const QString &station)
{
    if (station.isEmpty())
        return QStringLiteral("<p class=\"problem\">Není vybrána žádná stanice. Vyberte ji v seznamu stanic.</p>");
    return QStringLiteral(
               "<p class=\"problem\">Stanice %1 nemá známou polohu, a proto pro ni předpověď nelze ukázat.</p>"
               "<p>Předpověď se ukáže pro stanici, jejíž parametry v seznamu stanic udávají polohu "
               "(poloha:49.3387,17.9962), adresu služby předpovědi s polohou, nebo letiště se zprávami METAR "
               "(metar:LKPR, LKTB, LKMT, LKKV, LKPD). Místo podle jména najdete a přidáte v Nastavení (F8) "
               "tlačítkem „Přidat stanici…“ a pak ho vyberete v seznamu stanic.</p>")
        .arg(station.toHtmlEscaped());
}

} // namespace

QString forecastPageAddress()
{
    return QLatin1String(platform::kProgramPageScheme) + u':' + QLatin1String(kForecastPageName);
}

QByteArray forecastPage(const QString &station, const std::optional<StationPlace> &place,
                        const core::weather::AddressTemplates &addresses, const GraphColours &colours)
{
    const QString title = titleFor(station);
    QString body = styleHtml(colours) + QStringLiteral("<h1>%1</h1>").arg(title.toHtmlEscaped());
    if (!place)
        return graphStylePage(title, body + withoutPlace(station), colours);

    const QString address = QString::fromStdString(core::weather::forecastAddress(
        degreesText(place->latitude).toStdString(), degreesText(place->longitude).toStdString(), kDays, addresses));
    body += QStringLiteral("<p class=\"place\">%1</p>").arg(placeDescription(*place));
    body += QStringLiteral("<p id=\"status\">Načítám předpověď…</p><div id=\"forecast\"></div>");
    body += attributionHtml();
    body += QStringLiteral("<script>const data = %1;%2</script>")
                .arg(scriptLiteral(scriptData(address, colours)), QString::fromUtf8(kScript));
    return graphStylePage(title, body, colours);
}
