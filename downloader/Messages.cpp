#include "downloader/Messages.h"

#include <QUrl>
#include <cerrno>

namespace messages {

namespace {

QString quoted(const QString &text)
{
    return u'„' + text + u'“';
}

QString seconds(int ms)
{
    return QString::number((ms + 999) / 1000);
}

QString hostOf(const QString &address)
{
    const QString host = QUrl(address).host();
    return host.isEmpty() ? address : host;
}

// What the system's error number means for a file a user named.
QString fileReason(int code)
{
    switch (code) {
    case ENOENT:
        return QStringLiteral("jeho složka neexistuje");
    case ENOTDIR:
        return QStringLiteral("část cesty není složka");
    case EISDIR:
        return QStringLiteral("je to složka");
    case EACCES:
    case EPERM:
        return QStringLiteral("chybí oprávnění k zápisu");
    case ENOSPC:
        return QStringLiteral("disk je plný");
    case EDQUOT:
        return QStringLiteral("je vyčerpána kvóta disku");
    case EROFS:
        return QStringLiteral("disk je jen pro čtení");
    case ENAMETOOLONG:
        return QStringLiteral("název je příliš dlouhý");
    default:
        return QStringLiteral("systém zápis odmítl");
    }
}

} // namespace

QString sizeText(qint64 bytes)
{
    if (bytes >= 1 << 20 && bytes % (1 << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    if (bytes >= 1 << 10 && bytes % (1 << 10) == 0)
        return QStringLiteral("%1 KiB").arg(bytes >> 10);
    return QStringLiteral("%1 B").arg(bytes);
}

Failure settingsUnreadable(const SettingsFileError &error)
{
    const QString file = quoted(error.path());
    QString text;
    switch (error.problem()) {
    case platform::FileProblem::NotRegular:
        text = QStringLiteral("Soubor nastavení %1 nelze číst: není to obyčejný soubor. "
                              "Nahraďte ho textovým souborem, nebo ho smažte.")
                   .arg(file);
        break;
    case platform::FileProblem::TooLarge:
        text =
            QStringLiteral("Soubor nastavení %1 nelze číst: je větší než %2. Zkontrolujte, zda je to opravdu zdk.ini.")
                .arg(file, sizeText(error.maxBytes()));
        break;
    case platform::FileProblem::Unreadable:
    case platform::FileProblem::None:
        text = QStringLiteral("Soubor nastavení %1 nelze číst. Zkontrolujte jeho oprávnění.").arg(file);
        break;
    }
    return {ExitStatus::SettingsUnreadable, text, error.message()};
}

Failure fetchFailed(const platform::HttpError &error, const QString &address, const QString &proxy, qint64 maxBytes,
                    bool forFile)
{
    using Kind = platform::HttpError::Kind;
    const QString shown = platform::addressForDisplay(address);
    const QString shownProxy = platform::addressForDisplay(proxy.trimmed());
    const QString cannot = QStringLiteral("Záznam z %1 nelze stáhnout: ").arg(shown);
    QString text;
    switch (error.kind()) {
    case Kind::NoAddress:
        text = QStringLiteral("Chybí adresa, kterou má ZDK stáhnout. Zadejte ji jako první parametr "
                              "(parametry vypíše zdk help).");
        break;
    case Kind::BadAddress:
        text = QStringLiteral("Adresu %1 nelze stáhnout: ZDK stahuje jen adresy http:// a https://. "
                              "Zkontrolujte adresu.")
                   .arg(shown);
        break;
    case Kind::HostNotFound:
        text = cannot
            + QStringLiteral("server %1 nebyl nalezen. Zkontrolujte adresu a připojení k síti.").arg(hostOf(shown));
        break;
    case Kind::ProxyNotFound:
        text = cannot + QStringLiteral("proxy server %1 nebyl nalezen. Zkontrolujte IP v zdk.ini.").arg(shownProxy);
        break;
    case Kind::ConnectFailed:
        text = cannot
            + (shownProxy.isEmpty()
                   ? QStringLiteral("server nepřijímá spojení. Zkontrolujte adresu a zda server běží.")
                   : QStringLiteral("proxy server %1 nepřijímá spojení. Zkontrolujte IP a Port v zdk.ini.")
                         .arg(shownProxy));
        break;
    case Kind::TimedOut:
        text = cannot + QStringLiteral("server neodpověděl včas. Zkontrolujte připojení k síti a zda server běží.");
        break;
    case Kind::Tls:
        text = cannot
            + QStringLiteral("zabezpečené spojení se nepodařilo navázat. "
                             "Zkontrolujte, zda server https:// opravdu nabízí, a datum a čas počítače.");
        break;
    case Kind::TooManyRedirects:
        text = cannot + QStringLiteral("server přesměrovává stále dál. Zkontrolujte adresu.");
        break;
    case Kind::TooLarge:
        text = forFile
            ? QStringLiteral("Odpověď z %1 nelze zapsat do souboru: je větší než %2. Zkontrolujte adresu.")
                  .arg(shown, sizeText(maxBytes))
            : QStringLiteral("Záznam z %1 nelze převzít: odpověď je větší než %2, ale záznam je jediný řádek. "
                             "Zkontrolujte adresu.")
                  .arg(shown, sizeText(maxBytes));
        break;
    case Kind::BadAnswer:
        text = cannot + QStringLiteral("server poslal neúplnou nebo neplatnou odpověď. Zkontrolujte adresu a server.");
        break;
    case Kind::Other:
        text = cannot + QStringLiteral("spojení selhalo. Zkontrolujte adresu a připojení k síti.");
        break;
    }
    return {ExitStatus::FetchFailed, text, error.message()};
}

Failure tooLargeForWindow(const QString &address, const QString &caption, qint64 bytes, qint64 maxBytes)
{
    return {ExitStatus::FetchFailed,
            QStringLiteral("Záznam z %1 nelze předat oknu %2: má %3, okno přijme nejvýš %4. Zkontrolujte adresu.")
                .arg(platform::addressForDisplay(address), quoted(caption), sizeText(bytes), sizeText(maxBytes)),
            QStringLiteral("the body has %1 bytes").arg(bytes)};
}

Failure searchIncomplete(const platform::WindowSearch &search, const QString &program, int searchMs)
{
    using Gap = platform::WindowSearch::Gap;
    const QString nothingElse = QStringLiteral(" Do souboru ani do schránky se nic nezapsalo.");
    QString text;
    switch (search.gap) {
    case Gap::BusSilent:
        text = QStringLiteral("Záznam nebyl předán: sběrnice sezení (D-Bus) neodpověděla do %1 s. "
                              "Zkontrolujte proměnnou DBUS_SESSION_BUS_ADDRESS.")
                   .arg(seconds(searchMs))
            + nothingElse;
        break;
    case Gap::PublisherSilent:
        text = QStringLiteral("Záznam nebyl předán: některý program neodpověděl do %1 s, a tak nelze poznat, "
                              "zda běží okno %2.")
                   .arg(seconds(searchMs), quoted(program))
            + nothingElse;
        break;
    case Gap::WindowSilent:
    case Gap::None:
        text = QStringLiteral("Záznam nebyl předán: okno %1 neodpovědělo do %2 s. Program možná nereaguje.")
                   .arg(quoted(search.caption), seconds(searchMs));
        break;
    }
    return {ExitStatus::DeliveryFailed, text, search.cause};
}

Failure deliveryFailed(const platform::DeliveryError &error, const QString &caption, int deliveryMs)
{
    using Kind = platform::DeliveryError::Kind;
    QString text;
    switch (error.kind()) {
    case Kind::Refused:
        text = QStringLiteral("Okno %1 záznam nepřijalo. Zkontrolujte nastavení Program a Edit v zdk.ini.")
                   .arg(quoted(caption));
        break;
    case Kind::NotConfirmed:
        text = QStringLiteral("Okno %1 nepotvrdilo převzetí záznamu do %2 s. Záznam mohlo dostat, "
                              "ale program možná nereaguje.")
                   .arg(quoted(caption), seconds(deliveryMs));
        break;
    case Kind::ReceiverGone:
        text =
            QStringLiteral("Záznam nebyl předán: okno %1 skončilo dřív, než převzetí potvrdilo.").arg(quoted(caption));
        break;
    }
    return {ExitStatus::DeliveryFailed, text, error.message()};
}

Failure noFileName()
{
    return {ExitStatus::OutputFailed,
            QStringLiteral("Záznam nelze zapsat do souboru: chybí jeho název. Napište ho za parametr W."), QString()};
}

Failure fileFailed(const platform::FileError &error, const QString &fileName)
{
    return {ExitStatus::OutputFailed,
            QStringLiteral("Záznam nelze zapsat do souboru %1: %2. Zkontrolujte název a složku.")
                .arg(quoted(fileName), fileReason(error.code())),
            error.message()};
}

Failure clipboardFailed(const platform::ClipboardError &error)
{
    const QString text = error.kind() == platform::ClipboardError::Kind::ProgramMissing
        ? QStringLiteral("Záznam nelze zkopírovat do schránky: chybí program xclip. Nainstalujte balíček xclip.")
        : QStringLiteral("Záznam nelze zkopírovat do schránky: xclip selhal. "
                         "Zkontrolujte, zda běží grafické prostředí (proměnná DISPLAY).");
    return {ExitStatus::OutputFailed, text, error.message()};
}

} // namespace messages
