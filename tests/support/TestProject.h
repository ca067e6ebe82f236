#pragma once

#include "model/HouseModel.h"
#include "project/ProjectDocument.h"

// A house model of its own and the project document on it, as the application holds them.
// The model starts without rooms; the document holds the built-in empty project.
struct CTestProject
{
    CHouseModel m_model;
    CProjectDocument m_document{m_model};
};
