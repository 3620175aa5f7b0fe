#pragma once
#include <QTemporaryDir>

#include "app/cli/demo/GeradorDemo.h"

// The demonstration with its default options, made once for the whole run in a temporary folder.
// Tests read it; the ones that open the data module write only its connection log.
struct DemoGerada {
    QTemporaryDir dir;
    GeradorDemo::Opcoes opcoes;
    GeradorDemo::Resultado resultado;

    static DemoGerada &padrao()
    {
        static DemoGerada d;
        return d;
    }

private:
    DemoGerada()
    {
        opcoes.pasta = dir.path() + QStringLiteral("/demo");
        resultado = GeradorDemo::Gera(opcoes);
    }
};
