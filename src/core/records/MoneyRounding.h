#pragma once
// Money that a percentage, a currency conversion or an added amount produces is rounded to whole
// cents here, and only here. The amounts are taken as the decimals the user typed (the shortest
// decimal that reads back as the stored double: 289.9, not 289.8999999...), the arithmetic is
// done on those decimals exactly, and the result is rounded half away from zero at the cent: 5 %
// on 289.90 is 304.395 and gives 304.40, -2.675 gives -2.68. Binary floating point never decides
// the cent. Amounts of 10^13 and more are left as computed (a double holds no cents there), and so
// are not-a-number and infinities. A result that rounds to zero is +0.
namespace kv {

// `amount` rounded to cents.
double RoundToCents(double amount);
// `amount` × `times` / `per` rounded to cents (a currency conversion: a price p in the old currency
// is p × new / old).
double ScaleToCents(double amount, double times, double per);
// `amount` changed by `percent` % (amount × (100 + percent) / 100), rounded to cents.
double PercentToCents(double amount, double percent);
// `amount` + `add`, rounded to cents.
double AddToCents(double amount, double add);

} // namespace kv
