// Placeholder: the document writers are built with the project file work.
#include "model/HouseModel.h"

void CHouseModel::AddRoom() {}
void CHouseModel::WriteAllActors() {}
void CRoom::SetName() {}
void CRoom::SetBackground(const QString& path)
{
    LoadBackground(path);
}
void CRoom::AddActorElement(CActor&) {}
void CRoom::WriteActor(CActor&) {}
void CRoom::RemoveActor(const std::shared_ptr<CActor>&) {}
void CRoom::MoveActorTo(const std::shared_ptr<CActor>&, CRoom&) {}
std::shared_ptr<CActor> CRoom::CopyActorTo(const CActor&, CRoom& target)
{
    return target.AppendActor(0, 0);
}
