#pragma once

#include <cstdint>

// Every size and time limit of the two programs, in one place. The README's
// zdk tables repeat them for users; zdk lets tests lower the sizes and change
// the times through environment variables (downloader/ZdkLimits.h).
namespace core::limits {

// A record is one line of text. zdk fetches at most this many bytes for a
// window or the clipboard, and a publisher refuses a text of more characters
// (a byte never decodes to more than one character, so the two agree).
constexpr std::int64_t kRecordBytes = 1 << 20;
// What zdk fetches for a file ("W"): larger, for bodies that are not records.
constexpr std::int64_t kFileBytes = 64 << 20;

// Ini files are read only when they are regular files of at most this size
// (a station list may hold thousands of entries). The settings files hold a
// few short keys and get a smaller bound: every setting is read, and every
// save writes each key, through the whole file, so a settings file the size
// of a list would hold the window up for minutes at start and at the close.
constexpr std::int64_t kProfileFileBytes = 64 << 20;
constexpr std::int64_t kZdkSettingsBytes = 1 << 20;
constexpr std::int64_t kViewerSettingsBytes = 1 << 20;

// Captions and control texts are read up to this many characters.
constexpr int kWindowTextChars = 255;

// The fetch: to connect, and for the whole exchange.
constexpr int kConnectMs = 15000;
constexpr int kTransferMs = 60000;
// The search for the target window, all publishers together, connecting to
// the session bus included. A publisher that has not answered by then is skipped.
constexpr int kWindowSearchMs = 5000;
// How long a receiver may take to confirm a record (its change handler runs
// inside the call).
constexpr int kDeliveryMs = 30000;
// How long the clipboard may take to serve a copied text.
constexpr int kClipboardConfirmMs = 5000;

// A search for a place by name runs zdk: it may take zdk's whole fetch and a
// little more, so that zdk's own message on a time-out comes first. Its
// answer is read up to this size (a hundred places take some 60 KiB).
constexpr int kPlaceSearchMs = kConnectMs + kTransferMs;
constexpr std::int64_t kPlaceSearchAnswerBytes = 4 << 20;
// How long the forecast page waits for the forecast service.
constexpr int kForecastPageWaitMs = 30000;

// The national service's warnings: one document of about 1 MB for the whole
// country, whose elements lie five deep. Anything larger or deeper is refused
// before it can cost memory or stack.
constexpr std::int64_t kWarningsDocumentBytes = 8 << 20;
constexpr int kWarningsDocumentDepth = 32;
// Warnings read longer ago than this (or never) cannot be vouched for.
constexpr int kWarningsVerifiedMinutes = 30;
// The national service's station list, which places its stations, is some
// hundreds of KB.
constexpr std::int64_t kStationListBytes = 16 << 20;
// The table of ORP boundaries that ships is some 100 KB.
constexpr std::int64_t kOrpTableBytes = 4 << 20;

} // namespace core::limits
