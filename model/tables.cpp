#include "model/tables.h"

namespace model {

platform::Array<bool, 0, 22> tableOn{};

}  // namespace model
