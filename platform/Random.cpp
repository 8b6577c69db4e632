/*
 * A Mersenne Twister with a fixed default seed serves Rnd until a test installs its own
 * RandomSource. Randomize reseeds only this built-in generator.
 */
#include "Random.h"

#include <random>

namespace gb {
namespace {

class Generator : public RandomSource {
public:
    double Next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }
    std::mt19937 engine{5489u};
};

Generator generator;
RandomSource* current = &generator;

} // namespace

void Randomize(uint32_t seed) { generator.engine.seed(seed); }
double Rnd() { return current->Next(); }
std::vector<double> PeekRnd(int count) {
    std::vector<double> numbers;
    if (current != &generator) return numbers;
    // Peeking runs a copy, so the real engine and the next Rnd values stay unchanged.
    Generator copy = generator;
    for (int i = 0; i < count; ++i) numbers.push_back(copy.Next());
    return numbers;
}

void SetRandomSource(RandomSource* source) { current = source ? source : &generator; }

} // namespace gb
