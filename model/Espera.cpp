/*
 * Keeps the installed pause function in a function-local static, so Pausa and DefineFuncao share
 * one slot; while that slot is empty, Pausa sleeps through QThread::msleep.
 */
#include "model/Espera.h"

#include <QThread>

namespace {
std::function<void(int)> &funcaoAtual()
{
    static std::function<void(int)> f;
    return f;
}
} // namespace

namespace Espera {

void Pausa(int ms)
{
    if (funcaoAtual())
        funcaoAtual()(ms);
    else
        QThread::msleep(ulong(ms));
}

std::function<void(int)> DefineFuncao(std::function<void(int)> funcao)
{
    std::function<void(int)> anterior = std::move(funcaoAtual());
    funcaoAtual() = std::move(funcao);
    return anterior;
}

} // namespace Espera
