#pragma once

namespace zdtest {

// From the first call on (inside the test run), a "QString::arg" warning fails the test
// function that caused it: a text built with the wrong number of arguments shows the clerk
// its markers. The warning still reaches the test log. The engine rows and every fresh
// database call it, so every test over the stores is covered.
void failOnArgWarnings();

} // namespace zdtest
