// Placeholder: the handshake and the actor exchange are built with the gateway link work.
#include "model/HouseModel.h"

bool CHouseModel::Handshake(QString)
{
    m_connected = false;
    return false;
}
bool CHouseModel::Exchange(std::shared_ptr<CActor>, bool)
{
    return false;
}
