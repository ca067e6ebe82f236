#pragma once

#include "model/ActorTypes.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;

// "Objekt Eigenschaften": a switch's or dimmer's name, radio system, house codes, address and
// gateway address. It works on copies: the caller fills the members, runs the dialog and takes
// the members back only after OK. The frame bytes the dialog does not show pass through as
// they came, and so does the kind, which the dialog neither shows nor edits.
class CObjectPropertiesDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CObjectPropertiesDlg(QWidget* parent = nullptr);

    uint16_t FrameField(int offset) const;
    void SetFrameField(int offset, uint16_t value);

    // The radio systems the gateway reported, each followed by "/"; the built-in list when empty.
    QString m_systemList;
    std::array<uint8_t, kFrameSize> m_frame{};
    QString m_ip;
    QString m_name;
    ActorKind m_kind = ActorKind::Switch;

public slots:
    // OK: reads the controls back into the members, then closes with Accepted.
    void accept() override;

protected:
    // The controls are filled from the members once, when the dialog first shows, so the
    // caller may set the members after construction.
    void showEvent(QShowEvent* event) override;

private:
    void FillControls();

    QLineEdit* m_nameEdit = nullptr;
    QComboBox* m_systemCombo = nullptr;
    QLineEdit* m_houseCodeEdit = nullptr;
    QLineEdit* m_houseCode2Edit = nullptr;
    QLineEdit* m_addressEdit = nullptr;
    QLineEdit* m_ipEdit = nullptr;
    bool m_filled = false;
};
