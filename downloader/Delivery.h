#pragma once

#include <QByteArray>
#include <QString>

// Where a fetched body can go.
namespace delivery {

enum class WindowOutcome { Delivered, NoWindow, NoTargetChild };

// Looks for the window by the beginning of its caption and, in it, for the
// control whose text is childText, then sets that control's text and waits
// until its owner has handled the change. Raises Error when setting failed.
WindowOutcome deliverToWindow(const QString &caption, const QString &childText, const QString &text);

// Creates the file or replaces it, with exactly these bytes. Raises Error
// naming the file when it cannot be created or written.
void writeFile(const QString &fileName, const QByteArray &bytes);

// Raises Error when the clipboard cannot be had.
void copyToClipboard(const QString &text);

} // namespace delivery
