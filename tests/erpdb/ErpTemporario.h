#pragma once
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/UiPortRoteirizada.h"
#include "erpdb/CriaErp.h"
#include "erpdb/SessaoErp.h"
#include "ErpServidorTeste.h"
#include "ModeloErp.h"

// A Qt application object for the whole test run (the SQL driver is a plugin).
class AmbienteQt : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char nome[] = "tests_erpdb";
            static char *argv[] = {nome, nullptr};
            m_app = new QCoreApplication(argc, argv);
        }
    }

private:
    QCoreApplication *m_app = nullptr;
};

// An empty ERP created in a temporary folder mapped as drive V, and a scripted UI port. In the
// PostgreSQL run the ERP is a fresh database of the test server instead (LUMEXO_ERP_CONEXAO names
// it, so every session opened with abreConfigurado, the data module and the helper stations use it).
class ErpTemporario : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_pasta = m_dir.path() + QStringLiteral("/V");
        if (ErpServidorTeste::ativo()) {
            if (ErpServidorTeste::servidor().isEmpty())
                FAIL() << ErpServidorTeste::faltaServidor().toStdString();
            QDir().mkpath(m_pasta);
            m_conexao = ErpServidorTeste::novoErp();
            qputenv("LUMEXO_ERP_CONEXAO", m_conexao.toUtf8());
        } else {
            ModeloErp::copiaPara(m_pasta);
        }
        qputenv("LUMEXO_DRIVE_V", m_pasta.toUtf8());
        UiPort::define(&ui);
    }
    void TearDown() override
    {
        UiPort::define(nullptr);
        qunsetenv("LUMEXO_DRIVE_V");
        qunsetenv("LUMEXO_ERP_CONEXAO");
        if (!m_conexao.isEmpty())
            ErpServidorTeste::apaga(m_conexao);
    }
    // True in the PostgreSQL run (tests of the embedded files skip there).
    static bool noServidor() { return ErpServidorTeste::ativo(); }
    // The ERP's one data file.
    QString arquivoDados() const { return m_pasta + QStringLiteral("/dados_erp.db"); }

    QTemporaryDir m_dir;
    QString m_pasta;
    QString m_conexao;
    UiPortRoteirizada ui;
};

// The same ERP with a session open on it for the whole test.
class ErpComSessao : public ErpTemporario {
protected:
    void SetUp() override
    {
        ErpTemporario::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sessao.abreConfigurado(m_pasta);
    }
    void TearDown() override
    {
        sessao.fecha();
        ErpTemporario::TearDown();
    }
    TSessaoErp sessao;
};
