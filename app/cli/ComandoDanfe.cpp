/*
 * Reads the danfe subcommand's arguments, loads each listed file into a set of invoices, draws
 * each invoice as a portrait DANFE and writes it to its own PDF. The PDF's path comes from
 * NomePdf, from the -o value, or from both. The -o value is treated as a folder unless it ends in
 * ".pdf" (any case), is not an existing directory and does not end in '/'. That folder is created
 * before any file is read. A set of the paths written so far in this run keeps two documents from
 * landing on the same PDF. A failing file is reported on standard error and the loop goes on; the
 * exit code is 2 for usage errors, 1 if any file failed and 0 otherwise.
 */
#include "app/cli/Comandos.h"

#include "core/Erro.h"
#include "danfe/DanfeRetrato.h"
#include "nfe/CarregaArquivoNFe.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <new>

namespace {

// The caller picks the stream: standard output for --help, standard error for usage mistakes.
void Uso(QTextStream &err)
{
    err << "Uso: lumexo danfe ARQUIVO... [-o SAIDA]\n"
           "Desenha o DANFE (retrato, A4) de cada NF-e dos arquivos e grava um PDF por documento.\n"
           "Sem -o, o PDF fica ao lado do arquivo lido. Com um só documento, SAIDA pode ser o nome do PDF;\n"
           "com vários, SAIDA é uma pasta (criada se faltar). Cada PDF leva o nome da chave de acesso.\n";
}

// The PDF's file name: the access key, or the file's name with the document's position when the
// document has no key.
QString NomePdf(const DanfeRetrato &danfe, const QString &arquivo, int indice, int total)
{
    // With a key, the position is ignored, so two documents with the same key get the same name;
    // the caller resolves that clash with a numbered suffix.
    if (!danfe.Chave().isEmpty())
        return danfe.Chave() + QStringLiteral("-danfe.pdf");
    const QString base = QFileInfo(arquivo).completeBaseName();
    // completeBaseName drops only the last suffix ("a.b.xml" gives "a.b"). For example, "lote.xml"
    // holding three keyless documents gives "lote-1-danfe.pdf" to "lote-3-danfe.pdf"; holding one,
    // it gives "lote-danfe.pdf".
    return total > 1 ? QStringLiteral("%1-%2-danfe.pdf").arg(base).arg(indice + 1) : base + QStringLiteral("-danfe.pdf");
}

} // namespace

// lumexo danfe ARQUIVO... [-o SAIDA]: one PDF per document; a line per PDF written, a message per failure.
int ComandoDanfe(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arquivos;
    QString saida;
    // Options may come anywhere. Every other argument, even one starting with '-', is taken as a
    // file to read.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"-o" || args[i] == u"--saida") {
            if (i + 1 >= args.size()) {
                err << "Falta o caminho depois de " << args[i] << ".\n";
                Uso(err);
                return 2;
            }
            // A repeated -o keeps the last value.
            saida = args[++i];
        } else if (args[i] == u"--help" || args[i] == u"-h") {
            Uso(out);
            return 0;
        } else {
            arquivos << args[i];
        }
    }
    if (arquivos.isEmpty()) {
        Uso(err);
        return 2;
    }

    // One output that is not a folder names the PDF only when there is one document in all.
    const bool saidaEhPasta = !saida.isEmpty() && (QFileInfo(saida).isDir() || saida.endsWith(u'/')
                                                   || !saida.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive));
    // For example, "-o saida" and "-o out/" are folders, while "-o nota.PDF" names the PDF itself.
    // mkpath also succeeds when the folder already exists.
    if (saidaEhPasta && !QDir().mkpath(saida)) {
        err << "Não foi possível criar a pasta " << saida << ".\n";
        return 1;
    }
    bool falhou = false;
    int gravados = 0;
    QSet<QString> usados; // two files of one invoice (signed and authorised) must not overwrite each other
    for (const QString &caminho : arquivos) {
        try {
            TNotasFiscais notas;
            if (!CarregaArquivoNFe(notas, caminho)) {
                err << caminho << ": nenhuma NF-e encontrada no arquivo.\n";
                falhou = true;
                continue;
            }
            // This is checked after loading because the number of documents is known only then.
            // When it fires, no PDF has been written yet: either this file holds several
            // documents, or this is the first file of several to load.
            if (!saida.isEmpty() && !saidaEhPasta && (notas.Count() > 1 || arquivos.size() > 1 || gravados > 0)) {
                err << "Com mais de um documento, -o deve ser uma pasta: " << saida << ".\n";
                return 2;
            }
            for (int k = 0; k < notas.Count(); ++k) {
                const DanfeRetrato danfe(notas[k].NFe);
                QString destino;
                if (saida.isEmpty())
                    destino = QFileInfo(caminho).absoluteDir().filePath(NomePdf(danfe, caminho, k, notas.Count()));
                else if (saidaEhPasta)
                    destino = QDir(saida).filePath(NomePdf(danfe, caminho, k, notas.Count()));
                else
                    destino = saida;
                // Only paths written during this run are tracked. For example, if
                // ".../X-danfe.pdf" is taken, chopped(4) removes ".pdf" and the loop tries
                // ".../X-danfe-2.pdf", then "-3", and so on.
                if (usados.contains(destino)) {
                    const QString base = destino.chopped(4);
                    for (int n = 2; usados.contains(destino); ++n)
                        destino = QStringLiteral("%1-%2.pdf").arg(base).arg(n);
                }
                usados.insert(destino);
                // If drawing or writing throws, the catch below reports the error under the input
                // file. The path stays reserved and the count is not raised, and the file's
                // remaining documents are skipped.
                danfe.GravaPdf(destino);
                ++gravados;
                // Flushed per PDF, so the written paths are already out even if a later document
                // fails.
                out << destino << " (" << danfe.Folhas() << (danfe.Folhas() == 1 ? " folha)\n" : " folhas)\n");
                out.flush();
            }
        } catch (const ELumexo &e) {
            err << caminho << ": " << e.Message() << "\n";
            falhou = true;
        } catch (const std::bad_alloc &) {
            err << caminho << ": memória insuficiente para desenhar o DANFE.\n";
            falhou = true;
        } catch (const std::exception &e) {
            err << caminho << ": erro inesperado: " << QString::fromUtf8(e.what()) << "\n";
            falhou = true;
        }
    }
    return falhou ? 1 : 0;
}
