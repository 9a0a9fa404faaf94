// settings_bench.cpp -- start-up and shutdown cost of the settings files
#include "platform/text.h"
#include "shell/shell.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A working folder with a full settings set, removed at the end.
class Settings_Folder {
public:
    Settings_Folder()
    {
        previous_ = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "quillane_bench_XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? tmpl : std::string(".");
        std::filesystem::current_path(path_);
        std::string custom;
        for (int i = 0; i < CUSTOM_ENTRY_COUNT; i++)
            custom += Utf8_To_Sjis("設定") + std::to_string(i) + ":" + (i == 0 ? "2" : "0") + "\n";
        Write("Custom.dat", custom);
        Write("Option.dat", Utf8_To_Sjis("難易度\n2\nラウンド数\n3\nスキルカウント\n3\n台詞\n1\nゲームスピード\n0\n"
                                          "レンダリング\n0\n左右対称\n1\nアスペクト比\n1\nボリューム\n5\n"));
        Write("Pass.dat", "C10\n0\nC11\n0\nC12\n0\nC13\n0\n");
        std::string pad = Utf8_To_Sjis("パッドコンフィグ") + "\n";
        for (int i = 0; i < 10; i++)
            pad += std::to_string(i / 5 + 1) + "P_Button_" + std::to_string(i % 5 + 1) + ":" + std::to_string(i % 5 + 1) + "\n";
        Write("Pad Config.dat", pad + "2P_Index:0\n2P_Index:1\n");
        std::string keys;
        for (int i = 0; i < 18; i++)
            keys += "key" + std::to_string(i) + ":" + std::to_string(16 + i) + "\n";
        Write("Keyboard Config.dat", keys);
        Write("Net_Custom.dat", "a\n0\nb\n0\nc\n127.0.0.1\nd\n10000\ne\n0\nf\n0\ng\n1\nh\n1\ni\nPlayer\n");
    }
    ~Settings_Folder()
    {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }

private:
    static void Write(const char *name, const std::string &text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }
    std::filesystem::path previous_;
    std::string path_;
};

// Everything start-up reads, in its order.
void BM_Load_All_Settings(benchmark::State &state)
{
    Settings_Folder folder;
    for (auto _ : state) {
        Load_Pass();
        Load_Net_Custom();
        Load_Option();
        Load_Custom();
        Load_Pad_Config();
        Load_Keyboard_Config();
        benchmark::DoNotOptimize(g_Custom);
    }
}
BENCHMARK(BM_Load_All_Settings);

// What shutdown writes; each file is flushed to the disk before it replaces the old one.
void BM_Save_Option_And_Pass(benchmark::State &state)
{
    Settings_Folder folder;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Save_Option());
        benchmark::DoNotOptimize(Save_Pass());
    }
}
BENCHMARK(BM_Save_Option_And_Pass)->Unit(benchmark::kMicrosecond);

}  // namespace
