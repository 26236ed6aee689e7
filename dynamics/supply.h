// The first stage of a year: the year's disturbances, population, expectations, the producers'
// plans, the harvest, its sale and the official stocks. Every value is the current slot of the
// lagged state unless a slot is named.
#pragma once

#include <string>

namespace dynamics {

// The year's random walks and natural input, in the fixed order of the draws. Nothing when
// noDraws.
void DrawExogenous(bool noDraws);
// Migration towards group 7, population growth, land and households.
void UpdatePopulation();
// Expected market prices (regions 0 and 1) and the producers' prices.
void UpdateExpectations();
// Crop areas and input use of the producing groups 1..3, scaled to their land and allocation.
void PlanProduction();
// Harvest, its value, crop income and yield.
void Produce();
// Official purchases, market supply and their regional sums.
void SellProduce();
// Official stocks of good 0.
void UpdateStocks();

// The profit-maximising use of one factor of A * x^alpha * y^beta * R^gamma at output price p,
// own factor cost c and other factor cost d, the other factor chosen optimally too.
double OptimalInput(double scale, double price, double ownCost, double otherCost,
                    double ownElasticity, double otherElasticity, double naturalElasticity,
                    double naturalInput);

// A logistic curve between lower and upper through (x0, a) with elasticity b there.
double LogisticShare(double x, double upper, double lower, double x0, double a, double b);
// The same curve in two parts, for a curve used again and again: its steepness at (x0, a),
// and its value at x with that steepness.
double LogisticSteepness(double upper, double lower, double x0, double a, double b);
double LogisticShareAt(double x, double upper, double lower, double x0, double a, double kappa);

// The first coefficient or lagged value that a coming year divides by or takes a logarithm of
// and that is out of its range (a value that must be positive and is not, a share that must lie
// strictly between 0 and 1, elasticities that must sum to less than 1, or the official sales of
// good 2 that must stay 0), named as in "householdIncome[7] at lag -2"; empty when all are safe.
// The history and the calibration runs check every year with it.
std::string FirstUnsafeValue();

}  // namespace dynamics
