// Checks an ERP after killed or concurrent batch runs (used by tools/matar-lote.sh):
//   posting_conferir PASTA_ERP foto ARQUIVO_FOTO
//   posting_conferir PASTA_ERP confere ARQUIVO_FOTO RELATORIO_SECO.json [--todas]
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "ConferenciaErp.h"
#include "core/Erro.h"
#include "erpdb/SessaoErp.h"

// Exit status 2 covers misuse and any ELumexo, and 1 means the checks ran and found failures, so
// the calling script can tell a broken run from a broken ERP.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    QTextStream err(stderr), out(stdout);
    // A "confere" run needs a fourth argument, the dry run's report, on top of the folder, mode
    // and snapshot path.
    if (a.size() < 3 || (a[1] != u"foto" && a[1] != u"confere") || (a[1] == u"confere" && a.size() < 4)) {
        err << "uso: posting_conferir PASTA_ERP foto ARQUIVO | confere FOTO RELATORIO.json [--todas]\n";
        return 2;
    }
    try {
        TSessaoErp s;
        s.abre(a[0]);
        if (a[1] == u"foto") {
            QFile f(a[2]);
            if (!f.open(QIODevice::WriteOnly))
                throw ELumexo(QStringLiteral("não gravou ") + a[2]);
            f.write(ConferenciaErp::Foto(s));
            return 0;
        }
        QFile foto(a[2]), rel(a[3]);
        if (!foto.open(QIODevice::ReadOnly) || !rel.open(QIODevice::ReadOnly))
            throw ELumexo(QStringLiteral("não leu a foto ou o relatório"));
        // "--todas" is looked for among all the arguments, not at a fixed position.
        const QStringList falhas = ConferenciaErp::Confere(s, foto.readAll(), rel.readAll(), a.contains(QStringLiteral("--todas")));
        for (const QString &f : falhas)
            out << "FALHA: " << f << "\n";
        out << (falhas.isEmpty() ? "conferência ok\n" : "conferência com falhas\n");
        // Every failure is printed before the summary line, and status 0 is given only when
        // Confere returned no lines.
        return falhas.isEmpty() ? 0 : 1;
    } catch (const ELumexo &e) {
        err << e.Message() << "\n";
        return 2;
    }
}
