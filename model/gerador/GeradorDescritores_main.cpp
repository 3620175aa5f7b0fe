// Build-time tool: model_gerador CATALOGO SAIDA.cpp
// Writes the model classes' data; leaves SAIDA untouched when its content would not change.
#include <QFile>
#include <cstdio>

#include "core/Erro.h"
#include "model/gerador/DescritoresGerador.h"

// Reads the catalogue, builds the generated source and writes it to the output path. A wrong
// argument count exits with 2. An unreadable input, an ELumexo from the catalogue, or a failed or
// short write exits with 1 after a message. When the existing output already holds identical
// bytes, it returns 0 without rewriting, so the file keeps its timestamp.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: model_gerador CATALOGO SAIDA.cpp\n");
        return 2;
    }
    QFile entrada(QString::fromLocal8Bit(argv[1]));
    if (!entrada.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "model_gerador: não foi possível ler %s\n", argv[1]);
        return 1;
    }
    QByteArray fonte;
    try {
        fonte = EmiteFonte(DescreveClasses(entrada.readAll()));
    } catch (const ELumexo &e) {
        std::fprintf(stderr, "model_gerador: %s\n", e.what());
        return 1;
    }
    QFile saida(QString::fromLocal8Bit(argv[2]));
    if (saida.open(QIODevice::ReadOnly) && saida.readAll() == fonte)
        return 0;
    saida.close();
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) || saida.write(fonte) != fonte.size()) {
        std::fprintf(stderr, "model_gerador: não foi possível gravar %s\n", argv[2]);
        return 1;
    }
    return 0;
}
