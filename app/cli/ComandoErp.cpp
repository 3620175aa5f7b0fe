#include "app/cli/Comandos.h"

#include <QDir>
#include <QTextStream>

#include "core/Erro.h"
#include "erpdb/CriaErp.h"

namespace {

void uso(QTextStream &err)
{
    err << "Uso: lumexo erp criar DIR   cria (ou completa) um ERP vazio na pasta DIR\n"
        << "     lumexo erp demo DIR    cria um ERP de demonstração (ainda não disponível)\n";
}

} // namespace

int ComandoErp(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 2 || (args[0] != u"criar" && args[0] != u"demo")) {
        uso(err);
        return 2;
    }
    if (args[0] == u"demo") {
        err << "lumexo erp demo: ainda não disponível\n";
        return 3;
    }
    const QString pasta = QDir(args[1]).absolutePath();
    try {
        const CriaErp::Relatorio rel = CriaErp::criar(pasta);
        if (rel.criados.isEmpty()) {
            out << "ERP em " << QDir::toNativeSeparators(pasta) << " já está completo (" << rel.tabelasExistentes
                << " tabelas); nada foi alterado.\n";
        } else {
            out << "ERP em " << QDir::toNativeSeparators(pasta) << ": " << rel.criados.size() << " itens criados";
            if (rel.tabelasExistentes)
                out << ", " << rel.tabelasExistentes << " tabelas já existiam e foram mantidas";
            out << ".\n";
            for (const QString &c : rel.criados)
                out << "  + " << c << "\n";
        }
        return 0;
    } catch (const ELumexo &e) {
        err << "Não foi possível criar o ERP em " << QDir::toNativeSeparators(pasta) << ": " << e.Message() << "\n";
        return 1;
    }
}
