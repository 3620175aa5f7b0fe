#pragma once
#include "model/Tipos.h"

// The model classes as plain data, written at build time from the schema catalogue by model_gerador
// into the build folder. Only ClasseModelo.cpp reads it.

// One property: its name, the column it mirrors, its kind ('S' string, 'I' Integer, 'C' Currency,
// 'D' TDateTime, 'B' Boolean), the caption when it differs from the column (else nullptr) and the
// column named by an extra annotation placed before its own (else nullptr).
struct ColunaGerada {
    const char *propriedade;
    const char *coluna;
    char tipo;
    const char *titulo;
    const char *atributoAnterior;
};

// One class: its table and its properties kColunasGeradas[primeira .. primeira + quantidade).
struct ClasseGerada {
    TTabelas tabela;
    int primeira;
    int quantidade;
};

extern const ColunaGerada kColunasGeradas[];
extern const ClasseGerada kClassesGeradas[];
extern const int kQuantidadeClassesGeradas;
