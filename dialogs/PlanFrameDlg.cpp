#include "dialogs/PlanFrameDlg.h"

#include "dialogs/ControlId.h"
#include "res/ResourceIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString SizeText(const QSize& size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

} // namespace

const QList<QSize>& CommonPlanFrames()
{
    static const QList<QSize> kFrames = {{240, 320},  {320, 240},  {480, 272},  {800, 480},
                                         {1024, 600}, {1280, 800}, {1920, 1080}};
    return kFrames;
}

CPlanFrameDlg::CPlanFrameDlg(QWidget* parent) : QDialog(parent), m_sizes(new QComboBox(this))
{
    setWindowTitle(tr("Planrahmen"));
    SetControlId(*m_sizes, IDC_PLAN_FRAME);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Größe des Plans in Pixeln:"), this);
    label->setBuddy(m_sizes);
    layout->addWidget(label);
    layout->addWidget(m_sizes);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(tr("Abbruch"), QDialogButtonBox::RejectRole);
    SetControlId(*ok, IDOK);
    SetControlId(*cancel, IDCANCEL);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CPlanFrameDlg::showEvent(QShowEvent* event)
{
    // The list is made when shown, as the window's size and the frame are only known then; a
    // frame that is none of the common sizes (a hand-made file) is offered as it is.
    m_sizes->clear();
    QList<QSize> sizes = CommonPlanFrames();
    if (!sizes.contains(m_frame) && !m_frame.isEmpty())
        sizes.prepend(m_frame);
    for (const QSize& size : sizes)
        m_sizes->addItem(SizeText(size), size);
    if (!m_windowSize.isEmpty() && !sizes.contains(m_windowSize))
        m_sizes->addItem(tr("%1 (Fenster)").arg(SizeText(m_windowSize)), m_windowSize);
    const int current = m_sizes->findData(m_frame);
    m_sizes->setCurrentIndex(current < 0 ? 0 : current);
    QDialog::showEvent(event);
}

void CPlanFrameDlg::accept()
{
    // With no current entry the data converts to an invalid size, which counts as empty, and
    // m_frame stays.
    const QSize chosen = m_sizes->currentData().toSize();
    if (!chosen.isEmpty())
        m_frame = chosen;
    QDialog::accept();
}
