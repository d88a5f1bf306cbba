/*
 * Installs an empty responder and restores the replaced one on destruction.
 */
#include "tests/support/RealMessageBoxes.h"

#include <utility>

RealMessageBoxes::RealMessageBoxes() : m_previous(forms::setMessageResponder({})) {}

RealMessageBoxes::~RealMessageBoxes()
{
    forms::setMessageResponder(std::move(m_previous));
}
