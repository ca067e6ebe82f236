#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class CProjectDocument;

// Keeps a recovery copy of the designer's unsaved changes: written a few seconds after the
// last change while there are any, and at once when the program is made to end without the
// exit question (a signal, the session manager, the display going away); removed as soon as
// the changes are saved or dropped (a load in the project's place, "Nein" at the question).
// Lives on the user-interface thread, beside the document it copies.
class CRecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    // How long after the last change the copy is written.
    static constexpr int kQuietMs = 3000;

    // Made after the start's load and its recovery question: the load itself is no change.
    explicit CRecoveryKeeper(CProjectDocument& document, QObject* parent = nullptr);

    // Writes the copy now when there are unsaved changes; true when there is nothing to lose
    // any more (written, or nothing unsaved).
    bool WriteNow();
    // The changes are given up on purpose: the copy goes.
    void Discard();

private:
    void HistoryChanged();

    CProjectDocument& m_document;
    QTimer m_timer;
    // The project whose copy was written last; its copy goes when the changes do.
    std::optional<QString> m_copyOf;
};
