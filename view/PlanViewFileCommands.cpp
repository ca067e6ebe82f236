// Placeholder: the file commands are built with the application shell work.
#include "view/PlanView.h"

#include "model/HouseModel.h"
#include "project/ProjectDocument.h"

#include <tinyxml.h>

void CPlanView::StartupLoad()
{
    m_document = DefaultDocument();
    CHouseModel::Instance().LoadRooms(ConfigElement(*m_document));
}

bool CPlanView::OnFileCommand(int)
{
    return false;
}
