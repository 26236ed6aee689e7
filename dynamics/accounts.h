// The year-end accounts: official stocks left unsold, the external account, the government
// budget and the nutrition indicators, run in this order after the markets are solved.
#pragma once

namespace dynamics {

// The sum of inputAllocation over the producing groups: set by ExternalAccount, read by
// GovernmentBudget.
extern double inputTotal;

void CloseOfficialStocks();
void ExternalAccount();
void GovernmentBudget();
void NutritionIndicators();

}  // namespace dynamics
