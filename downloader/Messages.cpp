#include "downloader/Messages.h"

#include "core/http/Address.h"
#include "core/text/Unicode.h"

#include <cerrno>

namespace messages {

namespace {

std::string quoted(const std::string &text)
{
    return "„" + text + "“";
}

std::string seconds(int ms)
{
    return std::to_string((ms + 999) / 1000);
}

// What the system's error number means for a file a user named.
std::string fileReason(int code)
{
    switch (code) {
    case ENOENT:
        return "jeho složka neexistuje";
    case ENOTDIR:
        return "část cesty není složka";
    case EISDIR:
        return "je to složka";
    case EACCES:
    case EPERM:
        return "chybí oprávnění k zápisu";
    case ENOSPC:
        return "disk je plný";
    case EDQUOT:
        return "je vyčerpána kvóta disku";
    case EROFS:
        return "disk je jen pro čtení";
    case ENAMETOOLONG:
        return "název je příliš dlouhý";
    default:
        return "systém zápis odmítl";
    }
}

// The address with its line breaks and other control characters visible, so
// that the message stays on one line.
std::string visibleControls(const std::string &text)
{
    std::string shown;
    for (const char c : text) {
        switch (c) {
        case '\r':
            shown += "\\r";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\t':
            shown += "\\t";
            break;
        default:
            shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
        }
    }
    return shown;
}

// This computer has no way to the server: the user's network is down, not the station.
Failure noConnection(const std::string &what, const core::HttpError &error)
{
    return {ExitStatus::NoConnection, "Bez připojení k internetu: " + what, error.what()};
}

std::string blankInAddress(const std::string &address)
{
    const std::string shown = quoted(visibleControls(core::addressForDisplay(address)));
    if (address.find_first_of("\r\n") != std::string::npos)
        return "Adresu " + shown
            + " nelze stáhnout: obsahuje konec řádku. Zkontrolujte adresu v seznamu stanic; "
              "musí být celá na jednom řádku.";
    if (address.find(' ') != std::string::npos)
        return "Adresu " + shown
            + " nelze stáhnout: obsahuje mezeru. Mezeru v adrese zapište jako %20, "
              "jinak adresu opravte.";
    return "Adresu " + shown + " nelze stáhnout: obsahuje řídicí znak. Zkontrolujte adresu.";
}

} // namespace

std::string sizeText(std::int64_t bytes)
{
    if (bytes >= 1 << 20 && bytes % (1 << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1 << 10 && bytes % (1 << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " B";
}

Failure settingsUnreadable(const SettingsFileError &error)
{
    const std::string file = quoted(core::unicode::readUtf8(error.path()));
    std::string text;
    switch (error.problem()) {
    case core::FileProblem::NotRegular:
        text = "Soubor nastavení " + file
            + " nelze číst: není to obyčejný soubor. Nahraďte ho textovým souborem, nebo ho smažte.";
        break;
    case core::FileProblem::TooLarge:
        text = "Soubor nastavení " + file + " nelze číst: je větší než " + sizeText(error.maxBytes())
            + ". Zkontrolujte, zda je to opravdu zdk.ini.";
        break;
    case core::FileProblem::Unreadable:
    case core::FileProblem::None:
        text = "Soubor nastavení " + file + " nelze číst. Zkontrolujte jeho oprávnění.";
        break;
    }
    return {ExitStatus::SettingsUnreadable, text, error.what()};
}

Failure fetchFailed(const core::HttpError &error, const std::string &address, const std::string &proxy,
                    std::int64_t maxBytes, bool forFile)
{
    using Kind = core::HttpError::Kind;
    const std::string shown = core::addressForDisplay(address);
    const std::string shownProxy = core::addressForDisplay(core::unicode::trimmed(proxy));
    const std::string cannot = "Záznam z " + shown + " nelze stáhnout: ";
    std::string text;
    switch (error.kind()) {
    case Kind::NoAddress:
        text = "Chybí adresa, kterou má ZDK stáhnout. Zadejte ji jako první parametr (parametry vypíše zdk help).";
        break;
    case Kind::BadAddress:
        text = "Adresu " + shown + " nelze stáhnout: ZDK stahuje jen adresy http:// a https://. Zkontrolujte adresu.";
        break;
    case Kind::BlankInAddress:
        text = blankInAddress(address);
        break;
    case Kind::HostNotFound:
        return noConnection("server " + core::hostForDisplay(shown)
                                + " nebyl nalezen (jeho jméno nelze přeložit na adresu), záznam z " + shown
                                + " nelze stáhnout. Zkontrolujte připojení k síti a adresu.",
                            error);
    case Kind::ProxyNotFound:
        return noConnection("proxy server " + shownProxy
                                + " nebyl nalezen (jeho jméno nelze přeložit na adresu), záznam z " + shown
                                + " nelze stáhnout. Zkontrolujte připojení k síti a IP v zdk.ini.",
                            error);
    case Kind::NetworkUnreachable: {
        const std::string server =
            shownProxy.empty() ? "serveru " + core::hostForDisplay(shown) : "proxy serveru " + shownProxy;
        return noConnection("síť " + server + " je nedosažitelná, záznam z " + shown
                                + " nelze stáhnout. Zkontrolujte připojení k síti.",
                            error);
    }
    case Kind::ConnectFailed:
        text = cannot
            + (shownProxy.empty()
                   ? std::string("server nepřijímá spojení. Zkontrolujte adresu a zda server běží.")
                   : "proxy server " + shownProxy + " nepřijímá spojení. Zkontrolujte IP a Port v zdk.ini.");
        break;
    case Kind::TimedOut:
        text = cannot + "server neodpověděl včas. Zkontrolujte připojení k síti a zda server běží.";
        break;
    case Kind::ProxyTimedOut:
        text = cannot + "přes proxy server " + shownProxy
            + " nepřišla včas odpověď; neodpověděl buď on, nebo server za ním. "
              "Zkontrolujte IP a Port v zdk.ini, zda proxy server běží, a adresu.";
        break;
    case Kind::Tls:
        text = cannot
            + "zabezpečené spojení se nepodařilo navázat. "
              "Zkontrolujte, zda server https:// opravdu nabízí, a datum a čas počítače.";
        break;
    case Kind::TooManyRedirects:
        text = cannot + "server přesměrovává stále dál. Zkontrolujte adresu.";
        break;
    case Kind::TooLarge:
        text = forFile ? "Odpověď z " + shown + " nelze zapsat do souboru: je větší než " + sizeText(maxBytes)
                + ". Zkontrolujte adresu."
                       : "Záznam z " + shown + " nelze převzít: odpověď je větší než " + sizeText(maxBytes)
                + ", ale záznam je jediný řádek. Zkontrolujte adresu.";
        break;
    case Kind::BadAnswer:
        text = cannot + "server poslal neúplnou nebo neplatnou odpověď. Zkontrolujte adresu a server.";
        break;
    case Kind::NotHttp:
        text = cannot
            + "server neodpověděl protokolem HTTP (poslal odpověď bez stavového řádku, "
              "třeba starým HTTP/0.9, nebo binární data). Zkontrolujte adresu a port.";
        break;
    case Kind::BadEncoding:
        text = cannot
            + "odpověď serveru přišla zkrácená nebo poškozená (zabalená data, Content-Encoding, nelze celá rozbalit). "
              "Zkuste to znovu; když se to opakuje, zkontrolujte adresu a server.";
        break;
    case Kind::Other:
        text = cannot + "spojení selhalo. Zkontrolujte adresu a připojení k síti.";
        break;
    }
    return {ExitStatus::FetchFailed, text, error.what()};
}

Failure tooLargeForWindow(const std::string &address, const std::string &caption, std::int64_t bytes,
                          std::int64_t maxBytes)
{
    return {ExitStatus::FetchFailed,
            "Záznam z " + core::addressForDisplay(address) + " nelze předat oknu " + quoted(caption) + ": má "
                + sizeText(bytes) + ", okno přijme nejvýš " + sizeText(maxBytes) + ". Zkontrolujte adresu.",
            "the body has " + std::to_string(bytes) + " bytes"};
}

Failure searchIncomplete(const core::WindowSearch &search, const std::string &program, int searchMs)
{
    using Gap = core::WindowSearch::Gap;
    const std::string nothingElse = " Do souboru ani do schránky se nic nezapsalo.";
    std::string text;
    switch (search.gap) {
    case Gap::BusSilent:
        text = "Záznam nebyl předán: sběrnice sezení (D-Bus) neodpověděla do " + seconds(searchMs)
            + " s. Zkontrolujte proměnnou DBUS_SESSION_BUS_ADDRESS." + nothingElse;
        break;
    case Gap::PublisherSilent:
        text = "Záznam nebyl předán: některý program neodpověděl do " + seconds(searchMs)
            + " s, a tak nelze poznat, zda běží okno " + quoted(program) + "." + nothingElse;
        break;
    case Gap::WindowSilent:
    case Gap::None:
        text = "Záznam nebyl předán: okno " + quoted(search.caption) + " neodpovědělo do " + seconds(searchMs)
            + " s. Program možná nereaguje.";
        break;
    }
    return {ExitStatus::DeliveryFailed, text, search.cause};
}

Failure deliveryFailed(const core::DeliveryError &error, const std::string &caption, int deliveryMs)
{
    using Kind = core::DeliveryError::Kind;
    std::string text;
    switch (error.kind()) {
    case Kind::Refused:
        text = "Okno " + quoted(caption) + " záznam nepřijalo. Zkontrolujte nastavení Program a Edit v zdk.ini.";
        break;
    case Kind::NotConfirmed:
        text = "Okno " + quoted(caption) + " nepotvrdilo převzetí záznamu do " + seconds(deliveryMs)
            + " s. Záznam mohlo dostat, ale program možná nereaguje.";
        break;
    case Kind::ReceiverGone:
        text = "Záznam nebyl předán: okno " + quoted(caption) + " skončilo dřív, než převzetí potvrdilo.";
        break;
    }
    return {ExitStatus::DeliveryFailed, text, error.what()};
}

Failure noFileName()
{
    return {ExitStatus::OutputFailed, "Záznam nelze zapsat do souboru: chybí jeho název. Napište ho za parametr W.",
            ""};
}

Failure fileFailed(const core::FileError &error, const std::string &fileName)
{
    return {ExitStatus::OutputFailed,
            "Záznam nelze zapsat do souboru " + quoted(fileName) + ": " + fileReason(error.code())
                + ". Zkontrolujte název a složku.",
            error.what()};
}

Failure clipboardFailed(const core::ClipboardError &error)
{
    const std::string text = error.kind() == core::ClipboardError::Kind::ProgramMissing
        ? "Záznam nelze zkopírovat do schránky: chybí program xclip. Nainstalujte balíček xclip."
        : "Záznam nelze zkopírovat do schránky: xclip selhal. "
          "Zkontrolujte, zda běží grafické prostředí (proměnná DISPLAY).";
    return {ExitStatus::OutputFailed, text, error.what()};
}

Failure addressSettingRefused(const std::string &settingsPath, const std::string &key, const std::string &marks)
{
    return {ExitStatus::SettingsUnreadable,
            "Nastavení " + key + " v souboru " + quoted(core::unicode::readUtf8(settingsPath))
                + " nelze použít: musí to být adresa http:// nebo https://"
                + (marks.empty() ? std::string() : " se značkami " + marks)
                + ". Opravte ho, nebo ho smažte; pak platí adresa, kterou ZDK zná.",
            ""};
}

Failure shortFormRefused(const std::string &shortForm, const std::string &problem)
{
    return {ExitStatus::FetchFailed,
            "Zkratku " + quoted(visibleControls(shortForm)) + " nelze převést na adresu. " + problem, ""};
}

Failure tooManyRequests(const std::string &address)
{
    return {ExitStatus::NotDelivered,
            "Záznam z " + core::addressForDisplay(address)
                + " nelze stáhnout: server žádá, aby se ho tento počítač ptal méně často (HTTP 429). "
                  "Zkuste to později, nebo prodlužte interval aktualizace.",
            "HTTP 429 Too Many Requests"};
}

Failure notWeather(const std::string &address, const std::string &refusal, const std::string &kind)
{
    return {ExitStatus::NotWeather,
            "Z adresy " + core::addressForDisplay(address) + " nepřišel záznam počasí. " + refusal
                + " Zkontrolujte adresu stanice.",
            kind};
}

Failure notCurrent(const std::string &address, const std::string &refusal)
{
    return {ExitStatus::NotCurrent,
            "Z adresy " + core::addressForDisplay(address) + " nepřišlo současné počasí. " + refusal
                + " Nic se nepředalo ani nezapsalo.",
            "the observation is not current"};
}

Failure weatherModuleMissing(const std::string &cause)
{
    return {ExitStatus::PartMissing,
            "Odpověď nelze převést na záznam: chybí část ZDK, zdk-weather.so, nebo ji nelze načíst. "
            "Přeinstalujte program, nebo ji zkopírujte vedle zdk.",
            cause};
}

Failure recipientInvalid(const std::string &value)
{
    return {ExitStatus::DeliveryFailed,
            "Záznam nebyl předán: proměnná OVZDUSAK2_RECIPIENT má hodnotu " + quoted(visibleControls(value))
                + ", která není jménem programu na sběrnici sezení (D-Bus) ani slovem none.",
            ""};
}

Failure recipientMissing(const std::string &recipient, const std::string &edit)
{
    return {ExitStatus::DeliveryFailed,
            "Záznam nebyl předán: program " + recipient
                + ", který o něj požádal, už na sběrnici sezení není, nebo nenabízí pole " + quoted(edit)
                + ". Do souboru ani do schránky se nic nezapsalo.",
            ""};
}

} // namespace messages
