/*
 * For each path given, loads its NF-e documents and writes one JSON line to standard output. The
 * line holds either the file name with the array of documents converted by NFeParaJson, or the
 * file name with an error message. Errors also go to standard output, so every input file gets
 * exactly one line, and each line is flushed as soon as it is written. The exit code is 1 if any
 * file failed.
 */
#include "app/cli/Comandos.h"

#include "core/Erro.h"
#include "nfe/CarregaArquivoNFe.h"
#include "nfe/NFeJson.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <new>

namespace {

// Raw bytes go out through stdio rather than a QTextStream, so the UTF-8 JSON is written as is.
// The flush lets a reader that reads line by line see each file's result at once.
void EscreveLinha(const QByteArray &linha)
{
    std::fwrite(linha.constData(), 1, size_t(linha.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray Erro(const QString &arquivo, const QString &mensagem)
{
    return "{\"arquivo\":" + TextoJson(arquivo) + ",\"erro\":" + TextoJson(mensagem) + '}';
}

} // namespace

void UsoLer(QTextStream &out)
{
    out << "Uso: lumexo ler ARQUIVO...\n"
           "Lê cada arquivo de NF-e (XML ou TXT) e escreve uma linha JSON por arquivo:\n"
           "{\"arquivo\": ..., \"documentos\": [...]} ou {\"arquivo\": ..., \"erro\": ...}.\n";
}

// lumexo ler ARQUIVO...: one JSON line per file with every document read from it, or its error.
int ComandoLer(const QStringList &args)
{
    if (args.isEmpty()) {
        QTextStream err(stderr);
        UsoLer(err);
        return 2;
    }
    bool falhou = false;
    for (const QString &caminho : args) {
        try {
            TNotasFiscais notas;
            if (!CarregaArquivoNFe(notas, caminho)) {
                EscreveLinha(Erro(caminho, QStringLiteral("Arquivo não carregado, Nota sem Itens !")));
                falhou = true;
                continue;
            }
            // The whole line is built before anything is written, so an exception midway yields
            // only the error line, never a partial object.
            QByteArray linha = "{\"arquivo\":" + TextoJson(caminho) + ",\"documentos\":[";
            for (int i = 0; i < notas.Count(); ++i) {
                if (i > 0)
                    linha += ',';
                linha += NFeParaJson(notas[i].NFe);
            }
            linha += "]}";
            EscreveLinha(linha);
        } catch (const ELumexo &e) {
            EscreveLinha(Erro(caminho, e.Message()));
            falhou = true;
        } catch (const std::bad_alloc &) {
            EscreveLinha(Erro(caminho, QStringLiteral("Memória insuficiente para ler o arquivo.")));
            falhou = true;
        } catch (const std::exception &e) {
            EscreveLinha(Erro(caminho, QStringLiteral("Erro inesperado ao ler o arquivo: %1").arg(QString::fromUtf8(e.what()))));
            falhou = true;
        }
    }
    return falhou ? 1 : 0;
}
