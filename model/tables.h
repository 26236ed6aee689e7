// Published statistics tables: the text store, the table selection and the row catalogue.
#pragma once

#include "platform/checked.h"

namespace model {

// Which tables get a row in the current publication pass; also stored in every year record.
extern platform::Array<bool, 0, 22> tableOn;

}  // namespace model
