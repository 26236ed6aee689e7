// The year-end accounts: official stocks left unsold, the external account, the government
// budget and the nutrition indicators, run in this order after the markets are solved.
#pragma once

#include "dynamics/state.h"

namespace dynamics {

// ExternalAccount sets st.inputTotal, which GovernmentBudget reads.
void CloseOfficialStocks();
void ExternalAccount();
void GovernmentBudget();
void NutritionIndicators();

}  // namespace dynamics
