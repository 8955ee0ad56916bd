#include "foundation/Matrix4D.h"
#include "foundation/Random.h"
#include "foundation/Vector4D.h"

#include <benchmark/benchmark.h>

namespace {

Matrix4D placement() {
    Matrix4D m = Matrix4D::getI4();
    m.rotX(0.3f);
    m.rotZ(0.7f);
    m.setPosition(1, -2, 3);
    return m;
}

void MatrixProduct(benchmark::State& state) {
    Matrix4D a = placement();
    const Matrix4D b = Matrix4D::getRy(0.4f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        Matrix4D product = a * b;
        benchmark::DoNotOptimize(product);
    }
}
BENCHMARK(MatrixProduct);

void MatrixTimesVector(benchmark::State& state) {
    Matrix4D m = placement();
    Vector4D v(1, 2, 3, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(v);
        Vector4D result = m * v;
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(MatrixTimesVector);

void MatrixInvert(benchmark::State& state) {
    Matrix4D m = placement();
    Matrix4D inverse;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(m.invert(inverse));
        benchmark::DoNotOptimize(inverse);
    }
}
BENCHMARK(MatrixInvert);

void VectorEquality(benchmark::State& state) {
    Vector4D a(1, 2, 3, 1);
    Vector4D b(1.00005f, 2, 3, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(a == b);
    }
}
BENCHMARK(VectorEquality);

void ValueNoise(benchmark::State& state) {
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvum::Random::noise(Vector4D(x, 2.5f, -7.25f, 1), 16, 3));
        x += 0.37f;
    }
}
BENCHMARK(ValueNoise);

} // namespace
